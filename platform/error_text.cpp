/*
 * Trims the system's words, or falls back to the error code.
 */
#include "platform/error_text.h"

#include <cstring>

#include "common/number_text.h"

void FinishErrorText(char* text, int size, int length, int code) {
  if (size <= 0) return;
  // No text, or the text filled the buffer. "error <code>" is written only when it fits; otherwise
  // the text is left empty.
  if (length < 0 || length >= size) {
    char number[kDecimalTextSize];
    FormatDecimal(static_cast<std::uint32_t>(code), number);
    text[0] = '\0';
    if (std::strlen("error ") + std::strlen(number) < static_cast<std::size_t>(size)) {
      std::strcpy(text, "error ");
      std::strcat(text, number);
    }
    return;
  }
  // For example, "Not found.\r\n" becomes "Not found".
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\r' ||
                        text[length - 1] == '\n' || text[length - 1] == '.')) {
    --length;
  }
  text[length] = '\0';
}
