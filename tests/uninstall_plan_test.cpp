// The uninstaller's rules: it must never reach outside its folder, and it
// must leave alone what a later installation elsewhere registered.
#include <gtest/gtest.h>

#include <string>

#include "common/product.h"
#include "product/uninstall_plan.h"

namespace {

// At most one trailing separator is ignored, so "C:\\Tarvex\\\\" still differs. A folder is never
// the same as its own prefix, as with "Tarvex2", and two empty strings never count as the same
// folder.
TEST(UninstallPlan, SameFolderIgnoresCaseSlashKindAndOneTrailingSeparator) {
  struct Case { const char* a; const char* b; bool same; } cases[] = {
      {"C:\\Program Files\\Tarvex", "c:\\program files\\TARVEX\\", true},
      {"C:\\Tools/Tarvex", "C:\\Tools\\Tarvex", true},
      {"C:\\", "C:", true},
      {"C:\\Tarvex", "C:\\Tarvex2", false},
      {"C:\\Tarvex\\Sub", "C:\\Tarvex", false},
      {"", "", false},
      {"C:\\Tarvex\\\\", "C:\\Tarvex", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSameFolder(c.a, c.b), c.same) << c.a << " | " << c.b;
}

// The command may be quoted or bare and matches case-insensitively. The file must sit directly in
// the folder, with no subfolder, and its name must equal kUninstaller exactly. A name with no
// folder part, a lone quote and an empty command are all refused.
TEST(UninstallPlan, NamesFileInFolderAcceptsQuotedAndPlainCommands) {
  const char* folder = "C:\\Program Files\\Tarvex\\";
  struct Case { const char* path; bool names; } cases[] = {
      {"C:\\Program Files\\Tarvex\\UnInst.exe", true},
      {"\"C:\\Program Files\\Tarvex\\UnInst.exe\"", true},
      {"c:\\program files\\tarvex\\UNINST.EXE", true},
      {"D:\\Tarvex\\UnInst.exe", false},                  // another installation
      {"C:\\Program Files\\Tarvex\\Sub\\UnInst.exe", false},
      {"C:\\Program Files\\TarvexUnInst.exe", false},
      {"C:\\Program Files\\Tarvex\\XUnInst.exe", false},
      {"UnInst.exe", false},
      {"\"", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NamesFileInFolder(c.path, folder, kUninstaller), c.names) << c.path;
  }
  // The root folder "C:\\" already ends in its separator, and the file still counts as directly
  // inside it.
  EXPECT_TRUE(NamesFileInFolder("C:\\UnInst.exe", "C:\\", kUninstaller));
}

// Only plain relative names pass. Refused are any ".." or "." component, absolute, root-relative
// and drive-relative names, an empty name, an empty component (a doubled separator) and a trailing
// separator.
TEST(UninstallPlan, OnlyNamesInsideTheFolderAreComposed) {
  struct Case { const char* name; bool inside; } cases[] = {
      {"TVXLT.EXE", true},      {"SUB\\FILE.TXT", true}, {"..\\BOOT.INI", false},
      {"SUB\\..\\..\\X", false}, {"\\WINDOWS\\X", false}, {"/etc/x", false},
      {"C:X", false},           {"", false},             {"SUB\\\\X", false},
      {".\\X", false},          {"..", false},           {"SUB\\", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNameInsideFolder(c.name), c.inside) << c.name;

  char path[kPathSize];
  // ComposeInstalledPath returns 0 on success and adds a separator only when the folder lacks one,
  // so both folder forms give the same path.
  ASSERT_EQ(ComposeInstalledPath(path, "C:\\Tarvex", "TVXLT.EXE"), 0);
  EXPECT_STREQ(path, "C:\\Tarvex\\TVXLT.EXE");
  ASSERT_EQ(ComposeInstalledPath(path, "C:\\Tarvex\\", "TVXLT.EXE"), 0);
  EXPECT_STREQ(path, "C:\\Tarvex\\TVXLT.EXE");
  // A name that IsNameInsideFolder refuses makes the call return 1.
  EXPECT_EQ(ComposeInstalledPath(path, "C:\\Tarvex", "..\\TVXLT.EXE"), 1);

  // 3 + 250 folder characters plus "\\TVXLT.EXE" come to 263, more than the kPathSize buffer
  // takes, so the call returns 1.
  std::string longFolder = "C:\\" + std::string(250, 'a');
  EXPECT_EQ(ComposeInstalledPath(path, longFolder.c_str(), "TVXLT.EXE"), 1);
  // The settings file is always TVXLT.INI directly in the folder.
  ASSERT_EQ(ComposeSettingsPath(path, "C:\\Tarvex"), 0);
  EXPECT_STREQ(path, "C:\\Tarvex\\TVXLT.INI");
}

// A folder is absolute when it has a drive letter with either kind of slash, or a UNC prefix
// followed by a server name. A bare "\\\\" has no server and fails.
TEST(UninstallPlan, AbsoluteFoldersOnly) {
  EXPECT_TRUE(IsAbsoluteFolder("C:\\Program Files\\Tarvex"));
  EXPECT_TRUE(IsAbsoluteFolder("d:/tarvex"));
  EXPECT_TRUE(IsAbsoluteFolder("\\\\server\\share\\Tarvex"));
  EXPECT_FALSE(IsAbsoluteFolder("C:Tarvex"));
  EXPECT_FALSE(IsAbsoluteFolder("Tarvex"));
  EXPECT_FALSE(IsAbsoluteFolder("\\Tarvex"));
  EXPECT_FALSE(IsAbsoluteFolder("\\\\"));
  EXPECT_FALSE(IsAbsoluteFolder(""));
}

// Each record lists, in order, the uninstall command, whether SettingsCreated was read, its
// number, the remembered folder and whether the main program is present. The registration goes
// only when the command names the uninstaller in this folder. The settings go only if, in
// addition, SettingsCreated was read and is exactly 1. The remembered folder goes only when it is
// the same folder, and a trailing separator does not matter. An installation is found through
// either the main program or our own registration.
TEST(UninstallPlan, SharedEntriesGoOnlyWhenTheyBelongToThisFolder) {
  const char* folder = "C:\\Program Files\\Tarvex\\";
  const char* ours = "C:\\Program Files\\Tarvex\\UnInst.exe";
  const char* theirs = "D:\\Tarvex\\UnInst.exe";
  struct Case {
    const char* what;
    InstallRecord record;
    bool found, registration, settings, remembered;
  } cases[] = {
      {"fresh installation, setup made the settings file",
       {ours, true, 1, "C:\\Program Files\\Tarvex", true}, true, true, true, true},
      {"settings file was there before", {ours, true, 0, folder, true}, true, true, false, true},
      {"no SettingsCreated value", {ours, false, 0, folder, true}, true, true, false, true},
      {"SettingsCreated other than 1", {ours, true, 2, folder, true}, true, true, false, true},
      {"a later installation elsewhere owns the entries",
       {theirs, true, 1, "D:\\Tarvex", true}, true, false, false, false},
      {"entry ours, remembered folder elsewhere",
       {ours, true, 1, "D:\\Tarvex", true}, true, true, true, false},
      {"registry lost, the program still there", {nullptr, false, 0, nullptr, true},
       true, false, false, false},
      {"only the registry names the folder", {ours, true, 1, nullptr, false},
       true, true, true, false},
      {"a copy of the uninstaller in some other folder",
       {theirs, true, 1, "D:\\Tarvex", false}, false, false, false, false},
  };
  for (const Case& c : cases) {
    UninstallPlan plan = PlanUninstall(folder, c.record);
    EXPECT_EQ(plan.installationFound, c.found) << c.what;
    EXPECT_EQ(plan.removeRegistration, c.registration) << c.what;
    EXPECT_EQ(plan.removeSettings, c.settings) << c.what;
    EXPECT_EQ(plan.removeRememberedFolder, c.remembered) << c.what;
  }
}

// A setting starting with "GR" gives German whatever follows it, while "DE" counts only on its
// own, so "DEU" is English. Anything else, the empty setting included, gives English.
TEST(UninstallPlan, GermanOnlyForAGermanSetting) {
  struct Case { const char* setting; int language; } cases[] = {
      {"DE", kUninstallGerman}, {"GR", kUninstallGerman}, {"GRX", kUninstallGerman},
      {"US", kUninstallEnglish}, {"FR", kUninstallEnglish}, {"", kUninstallEnglish},
      {"DEU", kUninstallEnglish},
  };
  for (const Case& c : cases) EXPECT_EQ(UninstallLanguageFor(c.setting), c.language) << c.setting;
}

}  // namespace
