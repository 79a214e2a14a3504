// The system's own words for a failure, for the install log.
#pragma once

// The error code of the calling thread's last failed system call (GetLastError
// under Win32, errno elsewhere). Read it right after the failing call.
int OsLastError();

// The system's message for `code` into `text` (`size` bytes), one line with
// no trailing period or line break; "error <code>" when the system has none.
void OsErrorText(int code, char* text, int size);

// For the back ends: ends the `length` characters the system wrote into `text`
// (`size` bytes) without trailing blanks, line breaks or period; a negative
// length (no text) gives "error <code>".
void FinishErrorText(char* text, int size, int length, int code);
