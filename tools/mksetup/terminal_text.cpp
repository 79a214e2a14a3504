/*
 * Prepares text for mksetup's terminal output. EscapedForTerminal rewrites control bytes as \xNN.
 * Utf8Of turns a path into UTF-8 with '/' between folders. ShownPath swaps the extraction core's
 * backslashes for the system separator and then escapes the result.
 */
#include "tools/mksetup/terminal_text.h"

#include <cstdio>

std::string EscapedForTerminal(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // At the last byte `next` is 0, so a lone 0xC2 at the end of the text counts as printable and
    // is copied as it is.
    const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // U+0080 to U+009F, the C1 controls, are 0xC2 0x80 to 0xC2 0x9F in UTF-8.
    const bool c1 = c == 0xC2 && next >= 0x80 && next <= 0x9F;
    if (c >= 0x20 && c != 0x7F && !c1) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Sixteen bytes hold the longest form, "\xC2\x9F": eight characters and a terminator.
    char escaped[16];
    if (c1) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X\\x%02X", c, next);
      // Both bytes of the C1 pair are written together, for example 0xC2 0x85 as \xC2\x85, so the
      // second byte is skipped here.
      ++i;
    } else {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    }
    out += escaped;
  }
  return out;
}

std::string Utf8Of(const std::filesystem::path& path) {
  // generic_u8string uses '/' on every system, and its char8_t bytes are copied unchanged into a
  // plain string.
  const std::u8string u8 = path.generic_u8string();
  return std::string(u8.begin(), u8.end());
}

std::string ShownPath(const char* corePath) {
  std::string shown(corePath);
  for (char& c : shown) {
    // Only backslashes change; where the preferred separator is itself '\' the text keeps its
    // separators.
    if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return EscapedForTerminal(shown);
}
