/*
 * Gives each dialog control an English and a German caption and writes the one that matches
 * UiLanguage into the dialog, row by row in table order.
 */
#include "ui/captions.h"

#include "resources/resource_ids.h"
#include "ui/language.h"

const CaptionEntry CaptionTable[6] = {
    {IDC_FOLDER_LABEL, "Install to:", "Zielpfad:"},
    {IDC_EXIT_BUTTON, "Exit", "Beenden"},
    {IDC_LANGUAGE_GROUP, "Language", "Sprache"},
    {IDC_START_MENU_LINK, "Put entry to Start Menu", "Programmgruppe erstellen"},
    {IDC_DESKTOP_LINK, "Put icon to Desktop", "Desktop-Icon erstellen"},
    {IDC_MORE_LANGUAGES, "Additional languages", "Weitere Sprachen"},
};

void ApplyCaptions(DialogRef dialog) {
  // While UiLanguage is still 0 or any other value, the dialog keeps the captions it was created
  // with.
  if (UiLanguage != kUiEnglish && UiLanguage != kUiGerman) return;
  for (const CaptionEntry& caption : CaptionTable) {
    OsSetItemText(dialog, caption.controlId,
                  UiLanguage == kUiEnglish ? caption.english : caption.german);
  }
}
