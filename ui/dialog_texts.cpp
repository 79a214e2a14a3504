#include "ui/dialog_texts.h"

#include "common/paths.h"
#include "common/product.h"

// The parts are constants far shorter than a path buffer, so the joins fit.
void ComposeBannerText(char* text) {
  JoinPath(text, kProductName, kVersionPrefix);
  JoinPath(text, text, kVersion);
}

void ComposeWindowTitle(char* text) { JoinPath(text, kTitlePrefix, kProductName); }
