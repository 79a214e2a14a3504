// The language boxes drive both the files installed and the dialog's language;
// these tests drive the in-memory dialog the way the user's clicks would.
#include <gtest/gtest.h>

#include <string>

#include "common/product.h"
#include "platform/posix_stand_ins.h"
#include "resources/resource_ids.h"
#include "ui/captions.h"
#include "ui/dialog_choices.h"
#include "ui/dialog_texts.h"
#include "ui/language.h"
#include "ui/language_selection.h"

namespace {

// Fixture around an in-memory DialogWindow; the code under test also reads and writes the globals
// UiLanguage and LanguageTable, so every case must restore them through SetUp before it starts.
class LanguageBoxes : public ::testing::Test {
 protected:
  // The program-start state: no interface language yet, every row selected.
  void SetUp() override {
    // Zero means no interface language has been chosen yet; in that state ApplyCaptions adds no
    // items, as the captions test checks.
    UiLanguage = 0;
    // LanguageTable ends at the row whose suffix is null. Because the table is global, rows would
    // otherwise keep the flags left by the previous case.
    for (LanguageEntry* row = LanguageTable; row->suffix; ++row) row->selected = 1;
  }

  // The expected flag strings have three digits, so these tests assume the table holds exactly
  // these three rows: German, English and the additional languages.
  void SetFlags(int german, int english, int more) {
    LanguageTable[0].selected = static_cast<std::int16_t>(german);
    LanguageTable[1].selected = static_cast<std::int16_t>(english);
    LanguageTable[2].selected = static_cast<std::int16_t>(more);
  }

  // An automatic check box toggles itself, then the dialog hears of the click.
  void Click(int id) {
    DialogItem& box = dialog.items[id];
    // This mirrors an automatic check box. Only the German and English boxes notify the dialog, so
    // clicking IDC_MORE_LANGUAGES changes its own mark and nothing else.
    box.checkState = box.checkState == kChecked ? kUnchecked : kChecked;
    if (id == IDC_GERMAN || id == IDC_ENGLISH) OnLanguageBoxClicked(&dialog);
  }

  // One mark per box in the order German, English, more: 'x' for checked and '.' for unchecked, so
  // "x.x" means German and more are checked.
  std::string Boxes() {
    std::string marks;
    for (int id : {IDC_GERMAN, IDC_ENGLISH, IDC_MORE_LANGUAGES})
      marks += dialog.items[id].checkState == kChecked ? 'x' : '.';
    return marks;
  }

  std::string Flags() {
    std::string flags;
    for (const LanguageEntry* row = LanguageTable; row->suffix; ++row)
      flags += static_cast<char>('0' + row->selected);
    return flags;
  }

  std::string Text(int id) { return dialog.items[id].text; }

  DialogWindow dialog;
};

TEST_F(LanguageBoxes, OpeningFollowsTheProbedLanguages) {
  // Flags as the probe of an earlier installation leaves them (2 = found).
  struct Case {
    int german, english, more;
    const char* boxes;
    std::int32_t language;
    const char* what;
  } cases[] = {
      {1, 1, 1, "xxx", kUiEnglish, "first installation"},
      {2, 0, 2, "x.x", kUiGerman, "only the German help file"},
      {0, 0, 0, ".x.", kUiEnglish, "folder without help files"},
      {0, 0, 2, ".xx", kUiEnglish, "only a French help file"},
      {0, 2, 2, ".xx", kUiEnglish, "only the English help file"},
  };
  for (const Case& c : cases) {
    // The fixture's SetUp runs once per TEST_F, so each case calls it again and empties the dialog
    // before presetting.
    SetUp();
    dialog = {};
    SetFlags(c.german, c.english, c.more);
    PresetChoices(&dialog);
    EXPECT_EQ(Boxes(), c.boxes) << c.what;
    EXPECT_EQ(UiLanguage, c.language) << c.what;
    EXPECT_EQ(Text(IDC_FOLDER_LABEL), c.language == kUiGerman ? "Zielpfad:" : "Install to:")
        << c.what;
    // The link boxes start checked whatever the language flags are.
    EXPECT_EQ(dialog.items[IDC_START_MENU_LINK].checkState, kChecked) << c.what;
    EXPECT_EQ(dialog.items[IDC_DESKTOP_LINK].checkState, kChecked) << c.what;
  }
}

TEST_F(LanguageBoxes, ClicksKeepALanguageAndSwitchTheCaptions) {
  struct Case {
    int german, english, more;  // flags before the dialog opens
    int click;
    const char* boxes;  // after the click
    const char* flags;
    std::int32_t language;
  } cases[] = {
      {1, 1, 1, IDC_ENGLISH, "x.x", "101", kUiGerman},   // clearing English turns German
      {1, 1, 1, IDC_GERMAN, ".xx", "011", kUiEnglish},   // clearing Deutsch stays English
      {0, 1, 0, IDC_ENGLISH, ".x.", "010", kUiEnglish},  // the last language comes back
      {1, 0, 0, IDC_GERMAN, ".x.", "010", kUiEnglish},   // English replaces the last German
      {1, 0, 1, IDC_GERMAN, ".xx", "011", kUiEnglish},   // additional languages alone are no choice
      {1, 0, 0, IDC_ENGLISH, "xx.", "110", kUiEnglish},  // both checked speaks English
  };
  for (const Case& c : cases) {
    SetUp();
    dialog = {};
    SetFlags(c.german, c.english, c.more);
    PresetChoices(&dialog);
    Click(c.click);
    EXPECT_EQ(Boxes(), c.boxes) << "click " << c.click << " from " << c.german << c.english << c.more;
    EXPECT_EQ(Flags(), c.flags) << "click " << c.click << " from " << c.german << c.english << c.more;
    EXPECT_EQ(UiLanguage, c.language) << "click " << c.click;
  }
}

// With the default flags 111 and no earlier click, the more box changes no flag or caption. The
// next English click reads all three boxes; only German is still checked, so the flags become 100
// and the captions German.
TEST_F(LanguageBoxes, AdditionalLanguagesBoxChangesNothingUntilTheNextLanguageClick) {
  PresetChoices(&dialog);
  Click(IDC_MORE_LANGUAGES);
  EXPECT_EQ(Boxes(), "xx.");
  EXPECT_EQ(Flags(), "111");
  EXPECT_EQ(Text(IDC_MORE_LANGUAGES), "Additional languages");
  Click(IDC_ENGLISH);
  EXPECT_EQ(Flags(), "100");
  EXPECT_EQ(Text(IDC_MORE_LANGUAGES), "Weitere Sprachen");
}

TEST_F(LanguageBoxes, ReadLanguageSelectionStoresOnlyZeroAndOne) {
  // Flags of 2 must not survive: a checked box stores 1 and an unchecked box stores 0.
  SetFlags(2, 2, 2);
  dialog.items[IDC_GERMAN].checkState = kChecked;
  ReadLanguageSelection(&dialog);
  EXPECT_EQ(Flags(), "100");
}

TEST_F(LanguageBoxes, ShowLanguageSelectionNeverClearsACheckMark) {
  SetFlags(0, 0, 0);
  dialog.items[IDC_MORE_LANGUAGES].checkState = kChecked;
  // Every flag is 0, yet the more box stays checked, because showing the selection only sets
  // marks.
  ShowLanguageSelection(&dialog);
  EXPECT_EQ(Boxes(), "..x");
}

TEST_F(LanguageBoxes, CaptionsInBothLanguagesAndNoneBeforeALanguageIsChosen) {
  ApplyCaptions(&dialog);
  EXPECT_TRUE(dialog.items.empty());

  struct Case { std::int32_t language; int id; const char* text; } cases[] = {
      {kUiEnglish, IDC_FOLDER_LABEL, "Install to:"},
      {kUiEnglish, IDC_EXIT_BUTTON, "Exit"},
      {kUiEnglish, IDC_LANGUAGE_GROUP, "Language"},
      {kUiEnglish, IDC_START_MENU_LINK, "Put entry to Start Menu"},
      {kUiEnglish, IDC_DESKTOP_LINK, "Put icon to Desktop"},
      {kUiEnglish, IDC_MORE_LANGUAGES, "Additional languages"},
      {kUiGerman, IDC_FOLDER_LABEL, "Zielpfad:"},
      {kUiGerman, IDC_EXIT_BUTTON, "Beenden"},
      {kUiGerman, IDC_LANGUAGE_GROUP, "Sprache"},
      {kUiGerman, IDC_START_MENU_LINK, "Programmgruppe erstellen"},
      {kUiGerman, IDC_DESKTOP_LINK, "Desktop-Icon erstellen"},
      {kUiGerman, IDC_MORE_LANGUAGES, "Weitere Sprachen"},
  };
  // The same dialog is reused, and each ApplyCaptions call overwrites the captions for the current
  // language.
  for (const Case& c : cases) {
    UiLanguage = c.language;
    ApplyCaptions(&dialog);
    EXPECT_EQ(Text(c.id), c.text);
  }
}

TEST(DialogTexts, BannerAndTitleKeepTheirBlanks) {
  char text[kPathSize];
  ComposeBannerText(text);
  // Both texts keep their blanks exactly: two between name and version, and two leading the title.
  EXPECT_STREQ(text, "Quen Tarvex Lite  V.3.20");
  ComposeWindowTitle(text);
  EXPECT_STREQ(text, "  Setup Quen Tarvex Lite");
}

}  // namespace
