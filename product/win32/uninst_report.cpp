/*
 * Builds the uninstaller's message boxes in UTF-16 from UTF-8 texts and ANSI paths. Every piece
 * goes through Append, which converts it into a fixed wchar_t buffer and moves a shared length
 * counter forward. NoteNotRemoved adds one line per leftover item to the report's list during
 * removal. ShowReport later puts that list after the localized heading, and adds the kept folder
 * when needed. Texts come from UninstallTextsFor by language, and every box is raised to the
 * foreground.
 */
#include "product/win32/uninst_report.h"

#include <windows.h>

#include <cstring>

#include "common/paths.h"
#include "common/product.h"
#include "install/install_log.h"

#include "product/uninstall_texts.h"

namespace {

constexpr int kMessageChars = 4096;

// Appends `text` in `codePage` (CP_UTF8 for our own texts, CP_ACP for paths)
// to `buffer`, cutting it short rather than overflowing.
void Append(wchar_t* buffer, int capacity, int& length, const char* text, UINT codePage) {
  // With at most one unit left, only the terminator would fit, so the text is dropped whole.
  if (length >= capacity - 1) return;
  // With -1 the terminator is converted too and counted in the result; a piece too long for the
  // space left makes the call return 0.
  int added = MultiByteToWideChar(codePage, 0, text, -1, buffer + length, capacity - length);
  if (added > 0) {
    length += added - 1;  // the terminator is overwritten by the next piece
  } else {
    // On failure the terminator is put back at the old length, so a piece that does not fit is
    // dropped entirely, not cut.
    buffer[length] = L'\0';
  }
}

void AppendUtf8(wchar_t* buffer, int capacity, int& length, const char* text) {
  Append(buffer, capacity, length, text, CP_UTF8);
}

void AppendAnsi(wchar_t* buffer, int capacity, int& length, const char* text) {
  Append(buffer, capacity, length, text, CP_ACP);
}

// The folder as people write it: without a trailing '\' (except at a root).
void AppendFolder(wchar_t* buffer, int capacity, int& length, const char* folder) {
  char shown[kPathSize];
  // If joining fails, the folder is left out of the message.
  if (JoinPath(shown, folder, "") != 0) return;
  std::size_t end = std::strlen(shown);
  // The limit of 3 keeps a drive root's separator: "C:\" (3 chars) stays, while "C:\Tarvex\" (10)
  // becomes "C:\Tarvex".
  if (end > 3 && shown[end - 1] == '\\') shown[end - 1] = '\0';
  AppendAnsi(buffer, capacity, length, shown);
}

int ShowMessage(const wchar_t* text, const char* title, UINT style) {
  // A title longer than 127 units is dropped, leaving an empty caption.
  wchar_t caption[128];
  int length = 0;
  caption[0] = L'\0';
  AppendUtf8(caption, 128, length, title);
  return MessageBoxW(nullptr, text, caption, style | MB_SETFOREGROUND);
}

// A message made of a text, the folder and another text.
int ShowAboutFolder(const char* before, const char* folder, const char* after, const char* title,
                    UINT style) {
  wchar_t message[kMessageChars];
  int length = 0;
  // No prior termination is needed: the first piece is written from position 0 with its own
  // terminator.
  AppendUtf8(message, kMessageChars, length, before);
  AppendFolder(message, kMessageChars, length, folder);
  AppendUtf8(message, kMessageChars, length, after);
  return ShowMessage(message, title, style);
}

}  // namespace

bool ConfirmUninstall(int language, const char* folder) {
  const UninstallTexts& texts = UninstallTextsFor(language);
  // Only an explicit Yes counts; a failed box returns 0 and gives false.
  return ShowAboutFolder(texts.confirmBefore, folder, texts.confirmAfter, texts.title,
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void ShowNotInstalled(int language, const char* folder) {
  const UninstallTexts& texts = UninstallTextsFor(language);
  ShowAboutFolder(texts.notInstalled, folder, "", texts.title, MB_OK | MB_ICONERROR);
}

void NoteNotRemoved(UninstallReport& report, const char* what, int errorCode) {
  LogSystemFailure("remove", what, errorCode);
  // The capacity is counted in elements (2048), not bytes.
  int capacity = sizeof report.list / sizeof report.list[0];
  // Each entry starts with a newline, so the list begins on the line after the heading. Entries
  // that no longer fit are still counted in notRemoved.
  AppendUtf8(report.list, capacity, report.listLength, "\n");
  AppendAnsi(report.list, capacity, report.listLength, what);
  ++report.notRemoved;
}

void ShowReport(const UninstallReport& report, const char* folder) {
  const UninstallTexts& texts = UninstallTextsFor(report.language);
  wchar_t message[kMessageChars];
  int length = 0;
  message[0] = L'\0';
  if (report.notRemoved == 0) {
    AppendUtf8(message, kMessageChars, length, texts.removed);
  } else {
    AppendUtf8(message, kMessageChars, length, texts.notRemoved);
    // The list is copied only if all of it plus the terminator fits; otherwise only the heading is
    // shown.
    if (length + report.listLength < kMessageChars) {
      lstrcpyW(message + length, report.list);
      length += report.listLength;
    }
  }
  if (report.folderKept) {
    AppendUtf8(message, kMessageChars, length, "\n\n");
    AppendUtf8(message, kMessageChars, length, texts.folderKept);
    AppendFolder(message, kMessageChars, length, folder);
  }
  // The icon depends only on notRemoved, so a kept folder alone still shows the information icon.
  UINT icon = report.notRemoved == 0 ? MB_ICONINFORMATION : MB_ICONWARNING;
  ShowMessage(message, texts.title, MB_OK | icon);
}
