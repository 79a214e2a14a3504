// TVXLT.EXE: the product's main window. It shows the product, its version and
// the language chosen in TVXLT.INI, and two panels over the program folder and
// the drives. A WM_DESTROY from outside (the setup closing a running copy) ends
// it like closing the window does.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

#include "common/paths.h"
#include "common/product.h"
#include "product/win32/own_files.h"
#include "product/win32/tvxtext_api.h"

namespace {

constexpr int kHeaderHeight = 96;    // product name, version and language lines
constexpr int kCaptionHeight = 22;   // panel captions above the list boxes
constexpr int kMargin = 8;
// Buffer size in UTF-16 units for every text of the window, used alike by the lookups and the
// swprintf calls.
constexpr int kTextChars = 128;
// Child window ids of the two list boxes, passed in place of their menu handles.
constexpr int kLeftPanelId = 1;
constexpr int kRightPanelId = 2;

struct ProductWindow {
  char folder[kPathSize];        // the program's own folder, ending in '\'
  char languageCode[16];         // TVXLT.INI's Language, upper case; "US" when unset
  bool languageSet;              // the settings file names a language
  wchar_t title[kTextChars];     // "Quen Tarvex Lite 3.20"
  wchar_t versionLine[kTextChars];
  wchar_t languageLine[kTextChars];
  wchar_t leftCaption[kTextChars];
  wchar_t rightCaption[kTextChars];
  HFONT nameFont;
  HFONT textFont;
  HWND leftPanel;
  HWND rightPanel;
};

// One instance shared by WinMain and the window procedure; WinMain fills the folder, texts and
// fonts before the window exists, since WM_CREATE already needs the font.
ProductWindow Product;

// An empty code is replaced by "US" so lookups use the English table, while languageSet keeps the
// language line from showing a code the user never chose.
void ReadProductLanguage(ProductWindow& product) {
  ReadLanguageSetting(product.folder, product.languageCode, sizeof product.languageCode);
  product.languageSet = product.languageCode[0] != '\0';
  if (!product.languageSet) std::strcpy(product.languageCode, "US");
}

// The result code is ignored: TvxLookupText gives the English text when the language has none, and
// an empty string when neither has it.
void LookupText(const char* key, wchar_t* out) {
  TvxLookupText(Product.folder, Product.languageCode, key, out, kTextChars);
}

// The language line shows the code in brackets only when TVXLT.INI named one, e.g. "word: name
// (FR)"; without a setting it is just "word: name".
void ComposeTexts(ProductWindow& product) {
  wchar_t word[kTextChars];
  wchar_t name[kTextChars];
  std::swprintf(product.title, kTextChars, L"%hs %hs", kProductName, kVersion);
  LookupText("Version", word);
  std::swprintf(product.versionLine, kTextChars, L"%ls %hs", word, kVersion);
  LookupText("Language", word);
  LookupText("Name", name);
  if (product.languageSet) {
    std::swprintf(product.languageLine, kTextChars, L"%ls: %ls (%hs)", word, name,
                  product.languageCode);
  } else {
    std::swprintf(product.languageLine, kTextChars, L"%ls: %ls", word, name);
  }
  LookupText("Left", product.leftCaption);
  LookupText("Right", product.rightCaption);
}

// Starts at zero size until the first WM_SIZE places it; LBS_NOINTEGRALHEIGHT lets it take exactly
// that height, and Product.textFont must already exist here.
HWND CreatePanel(HWND owner, int id) {
  HWND panel = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                               WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT |
                                   LBS_SORT | LBS_NOTIFY,
                               0, 0, 0, 0, owner, reinterpret_cast<HMENU>(id),
                               GetModuleHandleW(nullptr), nullptr);
  SendMessageW(panel, WM_SETFONT, reinterpret_cast<WPARAM>(Product.textFont), FALSE);
  return panel;
}

void FillPanels() {
  char pattern[kPathSize];
  // Left panel: files and subfolders of the program folder; nothing is listed when the pattern
  // cannot be built.
  if (JoinPath(pattern, Product.folder, "*.*") == 0) {
    SendMessageA(Product.leftPanel, LB_DIR, DDL_READWRITE | DDL_DIRECTORY,
                 reinterpret_cast<LPARAM>(pattern));
  }
  // The right panel starts at the root of the program's drive.
  char root[] = "?:\\*.*";
  // Uses the folder's drive letter, e.g. "D:\Tarvex\" gives "D:\*.*"; a folder without one, such
  // as an empty or network path, falls back to C. DDL_EXCLUSIVE limits the list to drives and
  // folders.
  root[0] = Product.folder[1] == ':' ? Product.folder[0] : 'C';
  SendMessageA(Product.rightPanel, LB_DIR, DDL_DRIVES | DDL_DIRECTORY | DDL_EXCLUSIVE,
               reinterpret_cast<LPARAM>(root));
}

void LayOutPanels(int width, int height) {
  // Example: a 624-pixel client gives panels (624 - 24) / 2 = 300 wide at x 8 and x 316; with a
  // 380-pixel height they start at 118 and are 254 high.
  int panelWidth = (width - 3 * kMargin) / 2;
  int top = kHeaderHeight + kCaptionHeight;
  int panelHeight = height - top - kMargin;
  // A client too small for the panels leaves them where they were.
  if (panelWidth < 0 || panelHeight < 0) return;
  MoveWindow(Product.leftPanel, kMargin, top, panelWidth, panelHeight, TRUE);
  MoveWindow(Product.rightPanel, 2 * kMargin + panelWidth, top, panelWidth, panelHeight, TRUE);
}

void DrawLine(HDC dc, HFONT font, int x, int y, const wchar_t* text) {
  SelectObject(dc, font);
  TextOutW(dc, x, y, text, static_cast<int>(std::wcslen(text)));
}

void Paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // The coloured band stops kMargin above kHeaderHeight, where the captions are drawn.
  RECT header = {0, 0, client.right, kHeaderHeight - kMargin};
  FillRect(dc, &header, GetSysColorBrush(COLOR_ACTIVECAPTION));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, Product.nameFont);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  wchar_t name[kTextChars];
  std::swprintf(name, kTextChars, L"%hs", kProductName);
  DrawLine(dc, Product.nameFont, 2 * kMargin, 10, name);
  DrawLine(dc, Product.textFont, 2 * kMargin, 46, Product.versionLine);
  DrawLine(dc, Product.textFont, 2 * kMargin, 64, Product.languageLine);

  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // Same width formula as LayOutPanels, so each caption sits over its panel.
  int panelWidth = (client.right - 3 * kMargin) / 2;
  DrawLine(dc, Product.textFont, kMargin, kHeaderHeight, Product.leftCaption);
  DrawLine(dc, Product.textFont, 2 * kMargin + panelWidth, kHeaderHeight, Product.rightCaption);
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

LRESULT CALLBACK ProductWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      Product.leftPanel = CreatePanel(window, kLeftPanelId);
      Product.rightPanel = CreatePanel(window, kRightPanelId);
      FillPanels();
      return 0;
    case WM_SIZE:
      LayOutPanels(LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    // Reached both when the user closes the window and when another program destroys it; the quit
    // message ends WinMain's loop.
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HFONT CreateUiFont(int height, int weight) {
  // A negative height asks for that many pixels of character height rather than of cell height.
  return CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_SWISS, L"Tahoma");
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  ReadOwnFolder(Product.folder);
  ReadProductLanguage(Product);
  ComposeTexts(Product);
  Product.nameFont = CreateUiFont(24, FW_BOLD);
  Product.textFont = CreateUiFont(13, FW_NORMAL);

  wchar_t className[kTextChars];
  std::swprintf(className, kTextChars, L"%hs", kProductWindowClass);
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = ProductWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = className;
  if (!RegisterClassW(&windowClass)) return 1;

  HWND window = CreateWindowExW(0, className, Product.title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 640, 420, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  MSG message;
  // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(Product.nameFont);
  DeleteObject(Product.textFont);
  // The WM_QUIT's wParam, 0 from PostQuitMessage, becomes the exit code.
  return static_cast<int>(message.wParam);
}
