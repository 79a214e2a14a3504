// Whether an 8-bit entry name ('\' or '/' between folders) can be created
// below a target folder on Windows exactly as written: no part of it may leave
// the folder, name a device, or be changed or refused by the file system.
#pragma once

// InstallableNameProblem's answers; 0 is an installable name.
enum : int {
  kNameInstallable = 0,
  kNameEmptyPart,          // a separator at the start, at the end or twice
  kNameParentPart,         // a ".." part
  kNameDeviceName,         // CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension
  kNameTrailingDotOrBlank, // Windows drops them, so two names become one
  kNameControlCharacter,   // 0x00-0x1F or 0x7F
  kNameColon,              // a drive or an alternate data stream
  kNameRefusedCharacter,   // < > " | ? *
};

// The first problem of `name` in the order above, part by part; 0 when none.
int InstallableNameProblem(const char* name);

// The problem in a few words, for a message ("a '..' part").
const char* InstallableNameProblemText(int problem);

// The character as Windows compares names: '/' as '\', letters of Latin-1 in
// upper case. Two names that fold alike install as one file.
char FoldNameCharacter(char c);
