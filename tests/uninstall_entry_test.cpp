// The uninstall entry is what the user removes the product by, and what the
// uninstaller reads back: every value must be there, with the right type, and
// a path with blanks must not let another program start in its place.
#include <gtest/gtest.h>

#include <string>

#include "common/product.h"
#include "common/registry_names.h"
#include "install/uninstall_entry.h"
#include "tests/support_install_world.h"

namespace {

using UninstallEntry = InstallWorld;

// Every test in this file reads the entry's values from this key under the local machine hive.
const char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quen Tarvex Lite";

// The folder has a blank, so only UninstallString is expected in quotes. DisplayIcon and
// InstallLocation are built from the same folder without quotes, and EstimatedSize sums the files
// under it, subfolders included: 1500 + 600 bytes.
TEST_F(UninstallEntry, CarriesEveryValueOfACompleteEntry) {
  MakeFolder("Program Files/Tarvex/Docs");
  MakeFile("Program Files/Tarvex/TVXLT.EXE", std::string(1500, 'e'));
  MakeFile("Program Files/Tarvex/Docs/README.TXT", std::string(600, 'r'));
  std::string folder = Core("Program Files/Tarvex");
  // The one folder string both feeds the registration and builds every expected value below, so
  // the two cannot drift apart.
  RegisterUninstall((folder + "\\UnInst.exe").c_str());

  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "DisplayName"), "Quen Tarvex Lite");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "UninstallString"), "\"" + folder + "\\UnInst.exe\"");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "DisplayVersion"), "3.20");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "DisplayIcon"), folder + "\\TVXLT.EXE");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "InstallLocation"), folder);
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kKey, "EstimatedSize"), 3);  // 2100 bytes, rounded up
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kKey, "NoModify"), 1);
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kKey, "NoRepair"), 1);
}

// A second registration overwrites the first. "D:\\Tools" has no blank, so its command stays
// unquoted, and no files were made there, so the size is 0.
TEST_F(UninstallEntry, AnotherFolderReplacesTheValues) {
  RegisterUninstall("C:\\Program Files\\Tarvex\\UnInst.exe");
  RegisterUninstall("D:\\Tools\\UnInst.exe");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "UninstallString"), "D:\\Tools\\UnInst.exe");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "InstallLocation"), "D:\\Tools");
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kKey, "EstimatedSize"), 0);
  RegisterUninstall("E:\\UnInst.exe");
  // A root folder keeps its one separator, and DisplayIcon does not double it.
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "InstallLocation"), "E:\\");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "DisplayIcon"), "E:\\TVXLT.EXE");
}

TEST_F(UninstallEntry, ACommandThatWouldNotFitWritesNoEntry) {
  // Fits unquoted, but not with the quotes its blank needs.
  std::string path = "C:\\A B\\" + std::string(kPathSize - 1 - 7 - 11, 'x') + "\\UnInst.exe";
  ASSERT_EQ(path.size(), static_cast<std::size_t>(kPathSize - 1));
  RegisterUninstall(path.c_str());
  // "<missing>" is RegistryText's answer for an absent value. No partial entry is left behind.
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "DisplayName"), "<missing>");
}

// Without an entry, RecordSettingsCreated creates nothing, and RegistryNumber gives -1 for the
// absent value. Once the entry exists, each call overwrites the number with 1 or 0.
TEST_F(UninstallEntry, SettingsOwnershipGoesOnlyIntoAnExistingEntry) {
  RecordSettingsCreated(true);
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, "DisplayName"), "<missing>");
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kKey, "SettingsCreated"), -1);
  RegisterUninstall("C:\\Tarvex\\UnInst.exe");
  RecordSettingsCreated(true);
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kKey, "SettingsCreated"), 1);
  RecordSettingsCreated(false);
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kKey, "SettingsCreated"), 0);
}

}  // namespace
