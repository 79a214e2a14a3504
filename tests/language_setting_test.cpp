// The settings file belongs to the product: the language written must follow
// the user's choice, an old German code must be migrated, and a value that
// names a chosen language must survive untouched.
#include <gtest/gtest.h>

#include <string>

#include "install/language_setting.h"
#include "tests/support_install_world.h"

namespace {

using LanguageSetting = InstallWorld;

TEST_F(LanguageSetting, FollowsTheChosenLanguages) {
  struct Case {
    const char* before;  // nullptr: no settings file
    int de, us, others;  // the selected flags
    const char* after;   // nullptr: still no settings file
  } cases[] = {
      {nullptr, 1, 0, 0, "[Quen Tarvex]\r\nLanguage=DE\r\n"},
      {nullptr, 1, 1, 1, nullptr},
      {nullptr, 0, 0, 0, nullptr},
      {"[Quen Tarvex]\r\nLanguage=US\r\n", 1, 1, 1, "[Quen Tarvex]\r\nLanguage=US\r\n"},
      {"[Quen Tarvex]\r\nLanguage=US\r\n", 0, 1, 0, "[Quen Tarvex]\r\nLanguage=US\r\n"},
      // Migration first, then the choice: two writes end in "US".
      {"[Quen Tarvex]\r\nView=1\r\nLanguage=GR\r\n", 0, 1, 0, "[Quen Tarvex]\r\nView=1\r\nLanguage=US\r\n"},
      {"[Quen Tarvex]\r\nLanguage=GR\r\n", 1, 0, 0, "[Quen Tarvex]\r\nLanguage=DE\r\n"},
      // The migrated value stays when two languages give no single choice.
      {"[Quen Tarvex]\r\nLanguage=GR\r\n", 0, 1, 1, "[Quen Tarvex]\r\nLanguage=DE\r\n"},
      {"[Quen Tarvex]\r\nLanguage=GRAECUM\r\n", 1, 1, 0, "[Quen Tarvex]\r\nLanguage=DE\r\n"},
      {"[Quen Tarvex]\r\nLanguage=gr\r\n", 1, 1, 0, "[Quen Tarvex]\r\nLanguage=gr\r\n"},
      {"[Quen Tarvex]\r\nLanguage=gr\r\n", 0, 1, 0, "[Quen Tarvex]\r\nLanguage=US\r\n"},
      {"[Quen Tarvex]\r\nLanguage=de\r\n", 1, 0, 0, "[Quen Tarvex]\r\nLanguage=DE\r\n"},
      {"[Quen Tarvex]\r\nLanguage=FR\r\n", 1, 1, 1, "[Quen Tarvex]\r\nLanguage=FR\r\n"},
      // Only the first 15 characters are read: a long value is compared by them.
      {"[Quen Tarvex]\r\nLanguage=USUSUSUSUSUSUSUS\r\n", 0, 1, 0, "[Quen Tarvex]\r\nLanguage=US\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before ? c.before : "(no file)");
    FreshWorld();
    if (c.before) MakeFile("TVXLT.INI", c.before);
    languages_[0].selected = static_cast<std::int16_t>(c.de);
    languages_[1].selected = static_cast<std::int16_t>(c.us);
    languages_[2].selected = static_cast<std::int16_t>(c.others);
    UpdateLanguageSetting(Core("TVXLT.INI").c_str(), languages_);
    if (c.after) {
      EXPECT_EQ(ReadFileBytes(Native("TVXLT.INI")), c.after);
    } else {
      EXPECT_FALSE(Exists("TVXLT.INI"));
    }
  }
}

TEST_F(LanguageSetting, AnUnwritableFileIsSkippedSilently) {
  languages_[1].selected = 0;
  languages_[2].selected = 0;
  UpdateLanguageSetting(Core("missing folder/TVXLT.INI").c_str(), languages_);
  EXPECT_FALSE(Exists("missing folder"));
}

}  // namespace
