// Error codes and their texts: errno and the C library's words for it.
#include "platform/error_text.h"

#include <cerrno>
#include <cstring>


int OsLastError() { return errno; }

void OsErrorText(int code, char* text, int size) {
  const char* words = code != 0 ? std::strerror(code) : nullptr;
  int length = -1;
  if (words && size > 0) {
    std::strncpy(text, words, static_cast<std::size_t>(size) - 1);
    text[size - 1] = '\0';
    length = static_cast<int>(std::strlen(text));
  }
  FinishErrorText(text, size, length, code);
}
