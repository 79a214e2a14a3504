// Error codes and their texts through Win32.
#include "platform/error_text.h"

#include <windows.h>


int OsLastError() { return static_cast<int>(GetLastError()); }

void OsErrorText(int code, char* text, int size) {
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                static_cast<DWORD>(code), 0, text, static_cast<DWORD>(size), nullptr);
  // When FormatMessageA yields no text (no message for the code, or no room), it is passed on to
  // FinishErrorText as length -1.
  FinishErrorText(text, size, length ? static_cast<int>(length) : -1, code);
}
