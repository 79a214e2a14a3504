// The proposed folder decides where a user installs, and the probe decides
// which languages are preset: both read a world the user's earlier
// installations left behind, so each rule is checked against such worlds.
#include <gtest/gtest.h>

#include <string>

#include "common/product.h"
#include "common/registry_names.h"
#include "install/install_sequence.h"
#include "install/language_probe.h"
#include "tests/support_install_world.h"

namespace {

using DefaultFolder = InstallWorld;

constexpr char kAbsent[] = "<absent>";

TEST_F(DefaultFolder, FallsBackFromRememberedToProgramFilesToWindowsParent) {
  const std::string tooLong(kPathSize, 'x');  // 260 characters and a terminator do not fit
  struct Case {
    const char* name;
    std::string dir;           // remembered "Dir", kAbsent for none
    std::string programFiles;  // "ProgramFilesDir", kAbsent for none
    bool programmeExists;      // a "Programme" folder beside the Windows folder
    std::string expected;      // relative to the root, or exactly as given when it starts with '!'
  } cases[] = {
      {"remembered as stored", "!C:\\Tools", "!C:\\PF", false, "!C:\\Tools"},
      {"remembered with a trailing separator", "!D:\\Apps\\", kAbsent, false, "!D:\\Apps\\"},
      {"remembered empty", "", "!C:\\Program Files", false, "!C:\\Program Files\\Tarvex"},
      {"remembered too long", tooLong, "!C:\\PF\\", false, "!C:\\PF\\Tarvex"},
      {"nothing remembered", kAbsent, "!E:\\Progs", false, "!E:\\Progs\\Tarvex"},
      {"no registry: Programme exists", kAbsent, kAbsent, true, "Programme\\Tarvex"},
      {"no registry: no Programme", kAbsent, kAbsent, false, "Program Files\\Tarvex"},
      {"program files empty", kAbsent, "", false, "Program Files\\Tarvex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    auto value = [](const std::string& v) { return v[0] == '!' ? v.substr(1) : v; };
    if (c.dir != kAbsent) {
      SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, kRememberedFolderValue, value(c.dir));
    }
    if (c.programFiles != kAbsent) {
      SetRegistryText(kHiveLocalMachine, kWindowsVersionKey, kProgramFilesValue, value(c.programFiles));
    }
    if (c.programmeExists) MakeFolder("Programme");
    char folder[kPathSize];
    GetDefaultTargetFolder(folder, languages_);
    std::string expected = c.expected[0] == '!' ? c.expected.substr(1) : Core(c.expected);
    EXPECT_EQ(std::string(folder), expected);
  }
}

TEST_F(DefaultFolder, RememberedFolderPresetsLanguagesFromItsHelpFiles) {
  struct Case {
    const char* name;
    std::vector<const char*> helpFiles;  // nullptr entry: the folder does not exist
    int de, us, others;
  } cases[] = {
      {"folder missing: flags kept", {nullptr}, 1, 1, 1},
      {"no help files", {}, 0, 0, 0},
      {"German only: the wildcard row sees it too", {"TVXLT_DE.HLP"}, 2, 0, 2},
      {"French only", {"TVXLT_FR.HLP"}, 0, 0, 2},
      {"English in lower case", {"tvxlt_us.hlp"}, 0, 2, 2},
      {"a three-letter code is no language", {"TVXLT_ABC.HLP"}, 0, 0, 0},
      {"another product's help", {"OTHER_DE.HLP"}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    bool exists = c.helpFiles.empty() || c.helpFiles[0] != nullptr;
    if (exists) MakeFolder("Tools/Tarvex");
    for (const char* file : c.helpFiles) {
      if (file) MakeFile(std::string("Tools/Tarvex/") + file);
    }
    SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, kRememberedFolderValue,
                    Core("Tools/Tarvex"));
    char folder[kPathSize];
    GetDefaultTargetFolder(folder, languages_);
    EXPECT_EQ(std::string(folder), Core("Tools/Tarvex"));
    EXPECT_EQ(languages_[0].selected, c.de);
    EXPECT_EQ(languages_[1].selected, c.us);
    EXPECT_EQ(languages_[2].selected, c.others);
  }
}

TEST_F(DefaultFolder, ProbeRunsOnlyForARememberedFolder) {
  // An empty "Dir" counts as absent: the program-files rule applies and the
  // flags stay, although the proposed folder holds no help file.
  SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, kRememberedFolderValue, "");
  MakeFolder("PF/Tarvex");
  SetRegistryText(kHiveLocalMachine, kWindowsVersionKey, kProgramFilesValue, Core("PF"));
  char folder[kPathSize];
  GetDefaultTargetFolder(folder, languages_);
  EXPECT_EQ(std::string(folder), Core("PF/Tarvex"));
  EXPECT_EQ(languages_[0].selected, 1);
  EXPECT_EQ(languages_[1].selected, 1);
  EXPECT_EQ(languages_[2].selected, 1);
}

TEST_F(DefaultFolder, ProbeLeavesFlagsWhenHelpNamesWouldNotFit) {
  // A folder that exists but whose help-file names exceed the path buffer.
  std::string deep = std::string(40, 'd');
  while (Core(deep).size() + 41 < kPathSize - 20) deep += "/" + std::string(40, 'd');
  deep += "/" + std::string(kPathSize - 5 - Core(deep).size() - 1, 'e');
  ASSERT_EQ(Core(deep).size(), static_cast<std::size_t>(kPathSize - 5));
  MakeFolder(deep);
  MakeFile(deep + "/TVXLT_DE.HLP");
  ProbeInstalledLanguages(Core(deep).c_str(), languages_);
  EXPECT_EQ(languages_[0].selected, 1);
  EXPECT_EQ(languages_[1].selected, 1);
  EXPECT_EQ(languages_[2].selected, 1);
}

}  // namespace
