// The whole installation as the dialog runs it on "OK", over a small setup
// file: each result, and what each leaves behind in the folder, the registry,
// the links, the settings file and the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/product.h"
#include "common/registry_names.h"
#include "install/install_sequence.h"
#include "platform/posix_stand_ins.h"
#include "platform/profile.h"
#include "resources/resource_ids.h"
#include "tests/support_install_world.h"
#include "tests/support_stored_archive.h"

namespace {

const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quen Tarvex Lite";

StoredEntry Entry(const char* name, const std::string& data) {
  StoredEntry entry;
  entry.name = name;
  entry.data = data;
  return entry;
}

const std::vector<StoredEntry> kPayload = {
    Entry("FILE_ID.DIZ", "Quen Tarvex Lite 3.20\r\n"),
    Entry("TVXLT.EXE", "MZ the product"),
    Entry("UnInst.exe", "MZ the uninstaller"),
    Entry("TVXLT_DE.HLP", "Hilfe"),
    Entry("TVXLT_US.HLP", "Help"),
    Entry("TVXLT_FR.HLP", "Aide"),
    Entry("DOCS\\README.TXT", std::string(3000, 'r')),
};

class InstallSequence : public InstallWorld {
 protected:
  void SetUp() override {
    InstallWorld::SetUp();
    dialog_.items[IDC_FOLDER].text = Folder();
    dialog_.items[IDC_START_MENU_LINK].checkState = kChecked;
    dialog_.items[IDC_DESKTOP_LINK].checkState = kChecked;
    dialog_.items[IDC_PROGRESS].visible = false;
    MakeFolder("CommonPrograms");
    MakeFolder("Desktop");
    StoredArchive archive;
    archive.prefix = std::string(4096, 'M');  // the setup program's image
    archive.entries = kPayload;
    WriteSetup(BuildStoredArchive(archive));
  }

  void WriteSetup(const std::string& bytes) {
    MakeFile("setup.exe", bytes);
    StandIns().ownFilePath = Core("setup.exe");
  }
  std::string Folder() const { return Core("Program Files/Tarvex"); }
  std::string Dir() const { return RegistryText(kHiveCurrentUser, kRememberedFolderKey, "Dir"); }
  std::string LinkTarget(const std::string& relative) const {
    char value[kPathSize];
    OsReadProfileString(kLinkSection, kLinkTargetKey, "<none>", value, kPathSize, Core(relative).c_str());
    return value;
  }
  std::int32_t Run() { return RunInstall(&dialog_, languages_, uiLanguage_); }

  DialogWindow dialog_;
};

TEST_F(InstallSequence, EmptyFolderDoesNothing) {
  dialog_.items[IDC_FOLDER].text = "";
  EXPECT_EQ(Run(), kInstallNoFolder);
  EXPECT_EQ(StandIns().errorMode, 0u);
  EXPECT_FALSE(StandIns().waitCursor);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(Dir(), "<missing>");
  EXPECT_TRUE(dialog_.items[IDC_START_MENU_LINK].visible);
}

TEST_F(InstallSequence, RefusedFolderShowsTheMessageAndWritesNothing) {
  MakeFile("blocker");  // a file where a folder would have to be
  const std::string unreachable = Core("blocker/Tarvex");
  const std::string longName(kPathSize - 12 - Core("").size(), 'l');
  const std::string tooLong = Core(longName);
  struct Case {
    std::string folder;
    std::int32_t language;
    const char* text;  // nullptr: no message box
  } cases[] = {
      {unreachable, kUiEnglish, "Cannot create path."},
      {unreachable, kUiGerman, "Kann nicht Verzeichnis erstellen."},
      {unreachable, 0, nullptr},
      {tooLong, kUiEnglish, "Cannot create path."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ClearRecordedMessages();
    SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, "Dir", "old");
    uiLanguage_ = c.language;
    dialog_.items[IDC_FOLDER].text = c.folder;
    EXPECT_EQ(Run(), kInstallFolderRefused);
    if (c.text) {
      ASSERT_EQ(RecordedMessages().size(), 1u);
      EXPECT_EQ(RecordedMessages()[0].text, c.text);
      EXPECT_EQ(RecordedMessages()[0].caption, c.folder);
      EXPECT_EQ(RecordedMessages()[0].kind, kMessageError);
    } else {
      EXPECT_TRUE(RecordedMessages().empty());
    }
    EXPECT_EQ(Dir(), "old");
    EXPECT_EQ(StandIns().errorMode, kFailCriticalErrors);
    EXPECT_FALSE(StandIns().waitCursor);
    EXPECT_TRUE(dialog_.items[IDC_DESKTOP_LINK].visible);
    EXPECT_FALSE(dialog_.items[IDC_PROGRESS].visible);
  }
  EXPECT_FALSE(Exists(longName));
}

TEST_F(InstallSequence, FailedExtractionKeepsTheFolderRememberedAndInstallsNothingMore) {
  StoredArchive archive;
  archive.entries = kPayload;
  struct Case {
    const char* name;
    const char* folder;  // relative to the root of each fresh world
    std::string setup;
  } cases[] = {
      {"no archive in the program", "Program Files/Tarvex", std::string(8192, 'M')},
      {"the folder is a file", "a file", BuildStoredArchive(archive)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    MakeFile("a file");
    WriteSetup(c.setup);
    const std::string folder = Core(c.folder);
    dialog_.items[IDC_FOLDER].text = folder;
    dialog_.items[IDC_START_MENU_LINK].visible = true;
    dialog_.items[IDC_DESKTOP_LINK].visible = true;
    dialog_.items[IDC_PROGRESS].visible = false;
    EXPECT_EQ(Run(), kInstallExtractFailed);
    EXPECT_EQ(Dir(), folder);
    EXPECT_FALSE(dialog_.items[IDC_START_MENU_LINK].visible);
    EXPECT_FALSE(dialog_.items[IDC_DESKTOP_LINK].visible);
    EXPECT_TRUE(dialog_.items[IDC_PROGRESS].visible);
    EXPECT_EQ(StandIns().oleInitializations, 0);
    EXPECT_FALSE(StandIns().waitCursor);  // the dialog is idle again
    EXPECT_EQ(RegistryText(kHiveLocalMachine, kUninstallKey, "DisplayName"), "<missing>");
    for (const RecordedMessage& message : RecordedMessages()) {
      EXPECT_NE(message.kind, kMessageInformation) << message.text;
    }
  }
}

TEST_F(InstallSequence, CompleteInstallation) {
  ASSERT_EQ(Run(), kInstallDone);
  for (const StoredEntry& entry : kPayload) {
    std::string name = entry.name;
    for (char& ch : name) ch = ch == '\\' ? '/' : ch;
    EXPECT_EQ(ReadFileBytes(Native("Program Files/Tarvex/" + name)), entry.data) << entry.name;
  }
  const std::string folder = Folder() + "\\";
  EXPECT_EQ(Dir(), Folder());  // as typed, without the '\' added later
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kUninstallKey, "DisplayName"), "Quen Tarvex Lite");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kUninstallKey, "UninstallString"),
            "\"" + folder + "UnInst.exe\"");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kUninstallKey, "InstallLocation"), Folder());
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kUninstallKey, "EstimatedSize"), 3);  // 3068 bytes
  // German and English chosen: no single language to record, no file made.
  EXPECT_FALSE(Exists("Program Files/Tarvex/TVXLT.INI"));
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kUninstallKey, "SettingsCreated"), 0);

  EXPECT_EQ(LinkTarget("CommonPrograms/Tarvex/Quen Tarvex Lite.lnk"), folder + "TVXLT.EXE");
  EXPECT_EQ(LinkTarget("Desktop/Quen Tarvex Lite.lnk"), folder + "TVXLT.EXE");
  EXPECT_EQ(StandIns().oleInitializations, 1);
  EXPECT_EQ(StandIns().oleUninitializations, 1);

  EXPECT_EQ(dialog_.items[IDC_PROGRESS].text, "");
  EXPECT_FALSE(StandIns().waitCursor);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Quen Tarvex Lite has been successfully installed.");
  EXPECT_EQ(RecordedMessages()[0].caption, "  Setup ");
  EXPECT_EQ(RecordedMessages()[0].kind, kMessageInformation);
}

TEST_F(InstallSequence, GermanOnlyRecordsTheLanguageAndOwnsTheSettingsFileItMade) {
  uiLanguage_ = kUiGerman;
  languages_[1].selected = 0;
  languages_[2].selected = 0;
  ASSERT_EQ(Run(), kInstallDone);
  EXPECT_TRUE(Exists("Program Files/Tarvex/TVXLT_DE.HLP"));
  EXPECT_FALSE(Exists("Program Files/Tarvex/TVXLT_US.HLP"));
  EXPECT_FALSE(Exists("Program Files/Tarvex/TVXLT_FR.HLP"));
  EXPECT_EQ(ReadFileBytes(Native("Program Files/Tarvex/TVXLT.INI")), "[Quen Tarvex]\r\nLanguage=DE\r\n");
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kUninstallKey, "SettingsCreated"), 1);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Quen Tarvex Lite has been successfully installed.");

  // Installing again into the same folder finds the file the first run made:
  // it stays the setup's own, so the uninstaller still removes it.
  ClearRecordedMessages();
  ASSERT_EQ(Run(), kInstallDone);
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kUninstallKey, "SettingsCreated"), 1);

  // A file the user made before the first installation is never the setup's.
  MakeFolder("Program Files/Other");
  MakeFile("Program Files/Other/TVXLT.INI", "[Quen Tarvex]\r\nLanguage=DE\r\n");
  dialog_.items[IDC_FOLDER].text = Core("Program Files/Other");
  ASSERT_EQ(Run(), kInstallDone);
  EXPECT_EQ(RegistryNumber(kHiveLocalMachine, kUninstallKey, "SettingsCreated"), 0);
}

TEST_F(InstallSequence, ClearedBoxesMakeNoLinksButOleStillRuns) {
  dialog_.items[IDC_START_MENU_LINK].checkState = kUnchecked;
  dialog_.items[IDC_DESKTOP_LINK].checkState = kUnchecked;
  dialog_.items[IDC_FOLDER].text = Folder() + "\\";
  ASSERT_EQ(Run(), kInstallDone);
  EXPECT_EQ(Dir(), Folder() + "\\");
  EXPECT_FALSE(Exists("CommonPrograms/Tarvex"));
  EXPECT_FALSE(Exists("Desktop/Quen Tarvex Lite.lnk"));
  EXPECT_EQ(StandIns().oleInitializations, 1);
  EXPECT_EQ(StandIns().oleUninitializations, 1);
}

}  // namespace
