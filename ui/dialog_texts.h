// The texts the setup dialog composes when it opens.
#pragma once

// "Quen Tarvex Lite  V.3.20" into `text` (kPathSize bytes).
void ComposeBannerText(char* text);
// "  Setup Quen Tarvex Lite" into `text` (kPathSize bytes).
void ComposeWindowTitle(char* text);
