/*
 * Checks an entry name part by part against the Windows naming rules and reports the first problem
 * found. InstallableNameProblem cuts the name at each separator and hands every part, empty ones
 * included, to PartProblem. PartProblem tests whole-part rules before scanning single characters,
 * and device names are matched case-insensitively through FoldNameCharacter.
 */
#include "common/installable_name.h"

#include <cstring>

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameLetters(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (FoldNameCharacter(a[i]) != FoldNameCharacter(b[i])) return false;
  return true;
}

// A device name is matched on the part before its first dot, with blanks
// before the dot ignored: Windows opens the device for "NUL .txt" too.
bool IsDeviceName(const char* part, std::size_t length) {
  // "nul .txt": the stem stops at the dot with length 4, and dropping the blank leaves 3, which
  // matches NUL; "COM1.log" has stem 4 with '1' as the digit.
  std::size_t stem = 0;
  while (stem < length && part[stem] != '.') ++stem;
  while (stem > 0 && part[stem - 1] == ' ') --stem;
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* device : kDevices)
    if (stem == 3 && SameLetters(part, device, 3)) return true;
  if (stem != 4 || !(SameLetters(part, "COM", 3) || SameLetters(part, "LPT", 3))) return false;
  // Digits 1 to 9, and the Latin-1 superscripts one, two and three, which
  // Windows reserves as well.
  const unsigned char digit = static_cast<unsigned char>(part[3]);
  return (digit >= '1' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// Control characters are tested first, so a byte below 0x20 never reaches the strchr test; strchr
// would also match the terminating 0, but a zero byte is caught before it.
int CharacterProblem(unsigned char c) {
  if (c < 0x20 || c == 0x7F) return kNameControlCharacter;
  if (c == ':') return kNameColon;
  if (std::strchr("<>\"|?*", c) != nullptr) return kNameRefusedCharacter;
  return kNameInstallable;
}

int PartProblem(const char* part, std::size_t length) {
  if (length == 0) return kNameEmptyPart;
  if (length == 2 && part[0] == '.' && part[1] == '.') return kNameParentPart;
  if (IsDeviceName(part, length)) return kNameDeviceName;
  // A part such as "NUL." is reported as a device name, because that test comes first.
  if (part[length - 1] == '.' || part[length - 1] == ' ') return kNameTrailingDotOrBlank;
  for (std::size_t i = 0; i < length; ++i) {
    const int problem = CharacterProblem(static_cast<unsigned char>(part[i]));
    if (problem != kNameInstallable) return problem;
  }
  return kNameInstallable;
}

}  // namespace

int InstallableNameProblem(const char* name) {
  const char* part = name;
  // "a//b" yields an empty part between the separators and "a\" one at the terminator, both
  // kNameEmptyPart; an empty name is itself one empty part.
  for (const char* p = name;; ++p) {
    if (*p != '\0' && !IsSeparator(*p)) continue;
    const int problem = PartProblem(part, static_cast<std::size_t>(p - part));
    if (problem != kNameInstallable || *p == '\0') return problem;
    part = p + 1;
  }
}

const char* InstallableNameProblemText(int problem) {
  switch (problem) {
    case kNameEmptyPart: return "an empty folder name (a separator at the start, at the end or twice)";
    case kNameParentPart: return "a '..' part, which leaves the target folder";
    case kNameDeviceName: return "a device name of Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9)";
    case kNameTrailingDotOrBlank: return "a part ending in a dot or a blank, which Windows drops";
    case kNameControlCharacter: return "a control character";
    case kNameColon: return "a ':', which Windows reads as a drive or a data stream";
    case kNameRefusedCharacter: return "a character Windows refuses in names (< > \" | ? *)";
    default: return "no problem";
  }
}

char FoldNameCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // '/' folds to '\', so both separators compare equal.
  if (c == '/') return '\\';
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 0x20);
  // Latin-1 small letters a-grave to thorn sit 0x20 above their capitals; 0xF7
  // is the division sign.
  if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 0x20);
  return c;
}
