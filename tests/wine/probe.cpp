// The Wine tests' eyes and hands inside the prefix: finds windows by title,
// reads and sets dialog controls by id, reads message boxes and shell links,
// and can play a running copy of the product. Prints results on stdout; exits
// 0 on success, 1 when what was asked for is not there, 2 on bad usage.
#include <windows.h>
#include <objidl.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kPollMs = 50;
constexpr int kMessageTextId = 0xFFFF;  // the static text of a message box

int ParseSeconds(const char* text) { return text ? std::atoi(text) : 10; }

// GetWindowText does not ask a window of another process for its text (an
// edit control keeps its own), so ask with WM_GETTEXT.
void ReadText(HWND window, char* text, int size) {
  text[0] = '\0';
  DWORD_PTR length = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, &length);
}

HWND FindVisibleTitle(const char* title) {
  HWND window = FindWindowA(nullptr, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}

HWND WaitForTitle(const char* title, int seconds) {
  for (int waited = 0; waited <= seconds * 1000; waited += kPollMs) {
    if (HWND window = FindVisibleTitle(title)) return window;
    Sleep(kPollMs);
  }
  return nullptr;
}

// A message box is a dialog with the static text id 0xFFFF.
BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
  char className[64];
  GetClassNameA(window, className, sizeof className);
  if (std::strcmp(className, "#32770") == 0 && IsWindowVisible(window) &&
      GetDlgItem(window, kMessageTextId)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForMessageBox(int seconds) {
  for (int waited = 0; waited <= seconds * 1000; waited += kPollMs) {
    HWND found = nullptr;
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&found));
    if (found) return found;
    Sleep(kPollMs);
  }
  return nullptr;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  char className[64];
  char text[512];
  GetClassNameA(control, className, sizeof className);
  ReadText(control, text, sizeof text);
  int id = GetDlgCtrlID(control);
  LRESULT checked = SendMessageA(control, BM_GETCHECK, 0, 0);
  std::printf("%d|%s|%d|%d|%s\n", id == 0xFFFF ? -1 : id, className,
              IsWindowVisible(control) ? 1 : 0, static_cast<int>(checked), text);
  return TRUE;
}

// `dump TITLE`: title|TEXT, rect|L|T|R|B, focus|ID, then id|class|visible|checked|text
// per control.
int Dump(HWND dialog) {
  char title[256];
  ReadText(dialog, title, sizeof title);
  std::printf("title|%s\n", title);
  RECT rect;
  GetWindowRect(dialog, &rect);
  std::printf("rect|%ld|%ld|%ld|%ld\n", rect.left, rect.top, rect.right, rect.bottom);
  // The focus of another process's window is known to its thread only.
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &thread) && thread.hwndFocus) {
    std::printf("focus|%d\n", GetDlgCtrlID(thread.hwndFocus));
  }
  EnumChildWindows(dialog, PrintControl, 0);
  return 0;
}

// `message [SECONDS]`: caption|text of the first message box that shows.
int ReadMessage(int seconds) {
  HWND box = WaitForMessageBox(seconds);
  if (!box) return 1;
  char caption[512];
  char text[512];
  ReadText(box, caption, sizeof caption);
  ReadText(GetDlgItem(box, kMessageTextId), text, sizeof text);
  std::printf("%s|%s\n", caption, text);
  return 0;
}

// `link FILE.lnk`: target|working folder|description of a shell link.
int ReadLink(const char* path) {
  CoInitialize(nullptr);
  int result = 1;
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path, -1, wide, MAX_PATH);
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
      SUCCEEDED(file->Load(wide, STGM_READ))) {
    char target[MAX_PATH] = "";
    char folder[MAX_PATH] = "";
    char description[MAX_PATH] = "";
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(folder, MAX_PATH);
    link->GetDescription(description, MAX_PATH);
    std::printf("%s|%s|%s\n", target, folder, description);
    result = 0;
  }
  if (file) file->Release();
  if (link) link->Release();
  CoUninitialize();
  return result;
}

// `window CLASS LOG [stubborn]`: a stand-in for the running product. Writes
// "ready" to LOG once its window exists and "destroyed" on every WM_DESTROY;
// it ends on the first unless stubborn, which survives until killed (or a
// minute has passed).
const char* WindowLog = nullptr;
bool Stubborn = false;

void AppendLog(const char* line) {
  if (std::FILE* log = std::fopen(WindowLog, "a")) {
    std::fprintf(log, "%s\n", line);
    std::fclose(log);
  }
}

LRESULT CALLBACK ProductWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    AppendLog("destroyed");
    if (!Stubborn) PostQuitMessage(0);
    return 0;
  }
  if (message == WM_TIMER) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

int RunProductWindow(const char* className, const char* log, bool stubborn) {
  constexpr UINT kLifetimeMs = 60000;
  WindowLog = log;
  Stubborn = stubborn;
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = ProductWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = className;
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowA(className, className, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, windowClass.hInstance, nullptr);
  if (!window) return 1;
  SetTimer(window, 1, kLifetimeMs, nullptr);
  AppendLog("ready");
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}

// Another program that has a file open and shares it with nobody, as an
// editor or a virus scanner may: opens FILE, writes "held" to LOG, keeps it
// open for SECONDS.
int HoldFile(const char* path, const char* log, int seconds) {
  HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  WindowLog = log;
  AppendLog("held");
  Sleep(static_cast<DWORD>(seconds) * 1000);
  CloseHandle(file);
  return 0;
}

int Usage() {
  std::fputs(
      "probe wait TITLE [SECONDS] | gone TITLE [SECONDS] | wait-class CLASS [SECONDS]\n"
      "      dump TITLE\n"
      "      text TITLE ID | set-text TITLE ID TEXT | click TITLE ID\n"
      "      message [SECONDS] | answer-message [SECONDS] | link FILE\n"
      "      window CLASS LOG [stubborn] | hold FILE LOG SECONDS\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const char* command = argv[1];
  const char* arg1 = argc > 2 ? argv[2] : nullptr;
  const char* arg2 = argc > 3 ? argv[3] : nullptr;
  const char* arg3 = argc > 4 ? argv[4] : nullptr;

  if (!std::strcmp(command, "message")) return ReadMessage(ParseSeconds(arg1));
  if (!std::strcmp(command, "answer-message")) {
    HWND box = WaitForMessageBox(ParseSeconds(arg1));
    if (!box) return 1;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
  }
  if (!arg1) return Usage();
  if (!std::strcmp(command, "link")) return ReadLink(arg1);
  if (!std::strcmp(command, "window")) {
    return arg2 ? RunProductWindow(arg1, arg2, arg3 && !std::strcmp(arg3, "stubborn")) : Usage();
  }
  if (!std::strcmp(command, "hold")) return arg3 ? HoldFile(arg1, arg2, ParseSeconds(arg3)) : Usage();
  if (!std::strcmp(command, "wait")) {
    HWND window = WaitForTitle(arg1, ParseSeconds(arg2));
    if (!window) return 1;
    std::printf("%lu\n", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
    return 0;
  }
  if (!std::strcmp(command, "wait-class")) {
    int seconds = ParseSeconds(arg2);
    for (int waited = 0; waited <= seconds * 1000; waited += kPollMs) {
      if (FindWindowA(arg1, nullptr)) return 0;
      Sleep(kPollMs);
    }
    return 1;
  }
  if (!std::strcmp(command, "gone")) {
    int seconds = ParseSeconds(arg2);
    for (int waited = 0; waited <= seconds * 1000; waited += kPollMs) {
      if (!FindWindowA(nullptr, arg1)) return 0;
      Sleep(kPollMs);
    }
    return 1;
  }

  HWND dialog = FindVisibleTitle(arg1);
  if (!dialog) return 1;
  if (!std::strcmp(command, "dump")) return Dump(dialog);
  if (!arg2) return Usage();
  int id = std::atoi(arg2);
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 1;
  if (!std::strcmp(command, "text")) {
    char text[512];
    ReadText(control, text, sizeof text);
    std::printf("%s\n", text);
    return 0;
  }
  if (!std::strcmp(command, "set-text")) {
    return arg3 && SetWindowTextA(control, arg3) ? 0 : 1;
  }
  if (!std::strcmp(command, "click")) {
    // Posted: the setup may answer the click with a modal message box.
    PostMessageA(control, BM_CLICK, 0, 0);
    return 0;
  }
  return Usage();
}
