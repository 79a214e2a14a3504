// The dialog texts that follow the interface language.
#pragma once

#include "platform/dialog.h"

struct CaptionEntry {
  int controlId;
  const char* english;  // UiLanguage 1
  const char* german;   // UiLanguage 2
};

// In the order ApplyCaptions sets them.
extern const CaptionEntry CaptionTable[6];

// Sets every caption for the current UiLanguage; does nothing while it is
// neither English nor German.
void ApplyCaptions(DialogRef dialog);
