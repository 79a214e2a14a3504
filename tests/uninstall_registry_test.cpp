// The uninstaller reads back what the setup registered and removes only that:
// the uninstall entry, and the remembered folder with its key once the key is
// empty. Texts and numbers count only in the type the setup writes them in.
#include <gtest/gtest.h>

#include <string>

#include "common/registry_names.h"
#include "install/registry_values.h"
#include "install/uninstall_entry.h"
#include "platform/registry.h"
#include "product/uninstall_registry.h"
#include "tests/support_install_world.h"

namespace {

using UninstallRegistry = InstallWorld;

// This is the same key the setup's uninstall entry is written under.
const char kKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quen Tarvex Lite";

// Writes a value typed as a number, creating the key if it is absent. The tests use it to plant a
// value of the type ReadInstallRecord must not accept for a text.
void SetRegistryNumber(RegistryHive hive, const char* key, const char* name, std::uint32_t number) {
  RegistryKey handle;
  ASSERT_EQ(OsRegCreateKey(hive, key, &handle), 0);
  EXPECT_EQ(OsRegSetNumber(handle, name, number), 0);
  OsRegCloseKey(handle);
}

// This is the setup's full sequence. Because the test world holds no main program file,
// mainProgramPresent is expected false.
TEST_F(UninstallRegistry, ReadsBackWhatTheSetupRegistered) {
  RegisterUninstall("C:\\Program Files\\Tarvex\\UnInst.exe");
  RecordSettingsCreated(true);
  SaveTargetFolder("C:\\Program Files\\Tarvex");
  InstallRecordTexts texts;
  const InstallRecord record = ReadInstallRecord(&texts);
  ASSERT_NE(record.uninstallString, nullptr);
  EXPECT_STREQ(record.uninstallString, "\"C:\\Program Files\\Tarvex\\UnInst.exe\"");
  EXPECT_TRUE(record.settingsCreatedRead);
  EXPECT_EQ(record.settingsCreated, 1u);
  ASSERT_NE(record.rememberedFolder, nullptr);
  EXPECT_STREQ(record.rememberedFolder, "C:\\Program Files\\Tarvex");
  EXPECT_FALSE(record.mainProgramPresent);
}

// Each seed writes values in the wrong type or of the wrong length. The command stored as a number
// and SettingsCreated stored as the text "1" both read as absent. A 260-character folder is
// rejected, while 258 characters still fit.
TEST_F(UninstallRegistry, ValuesOfAnotherTypeOrTooLongAreNotRead) {
  struct Case {
    const char* what;
    void (*seed)();
    bool uninstallString, settingsCreated, rememberedFolder;
  } cases[] = {
      {"nothing registered", [] {}, false, false, false},
      {"the command as a number",
       [] {
         SetRegistryNumber(kHiveLocalMachine, kKey, kUninstallStringValue, 7);
         SetRegistryText(kHiveLocalMachine, kKey, kSettingsCreatedValue, "1");
       },
       false, false, false},
      {"a folder longer than a path",
       [] { SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, kRememberedFolderValue, std::string(260, 'x')); },
       false, false, false},
      {"a folder that just fits",
       [] { SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, kRememberedFolderValue, std::string(258, 'x')); },
       false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty registry, so no seed's values leak into the next case.
    FreshWorld();
    c.seed();
    InstallRecordTexts texts;
    const InstallRecord record = ReadInstallRecord(&texts);
    EXPECT_EQ(record.uninstallString != nullptr, c.uninstallString);
    EXPECT_EQ(record.settingsCreatedRead, c.settingsCreated);
    EXPECT_EQ(record.rememberedFolder != nullptr, c.rememberedFolder);
  }
}

// The call returns 0 both when there was no entry and when the entry was deleted. notRemoved is
// filled only when the key stays.
TEST_F(UninstallRegistry, RemovesTheEntryAndNamesItWhenItStays) {
  char notRemoved[kRegistryNameSize] = "";
  int systemError = 0;
  EXPECT_EQ(RemoveUninstallEntry(notRemoved, &systemError), 0);  // never there: nothing to report
  RegisterUninstall("C:\\Tarvex\\UnInst.exe");
  EXPECT_EQ(RemoveUninstallEntry(notRemoved, &systemError), 0);
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kKey, kDisplayNameValue), "<missing>");

  // A key that another program gave a subkey cannot be deleted.
  RegisterUninstall("C:\\Tarvex\\UnInst.exe");
  // A subkey from elsewhere keeps the key from being deleted, so the call returns
  // kRegistryEntryStayed and names the key with its hive prefix.
  SetRegistryText(kHiveLocalMachine, (std::string(kKey) + "\\Extra").c_str(), "V", "x");
  EXPECT_EQ(RemoveUninstallEntry(notRemoved, &systemError), kRegistryEntryStayed);
  EXPECT_EQ(std::string(notRemoved), std::string("HKEY_LOCAL_MACHINE\\") + kKey);
}

// The value is always deleted, but its key only when nothing else is left in it. In the second
// part, "Other" keeps the key alive.
TEST_F(UninstallRegistry, TheRememberedFolderTakesItsKeyOnlyWhenNothingElseIsLeft) {
  char notRemoved[kRegistryNameSize] = "";
  int systemError = 0;
  SaveTargetFolder("C:\\Tarvex");
  EXPECT_EQ(RemoveRememberedFolder(notRemoved, &systemError), 0);
  RegistryKey key;
  EXPECT_EQ(OsRegOpenKey(kHiveCurrentUser, kRememberedFolderKey, kKeyRead, &key), kRegNotFound);

  SaveTargetFolder("C:\\Tarvex");
  SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, "Other", "kept");
  EXPECT_EQ(RemoveRememberedFolder(notRemoved, &systemError), 0);
  EXPECT_EQ(RegistryText(kHiveCurrentUser, kRememberedFolderKey, kRememberedFolderValue), "<missing>");
  EXPECT_EQ(RegistryText(kHiveCurrentUser, kRememberedFolderKey, "Other"), "kept");
}

}  // namespace
