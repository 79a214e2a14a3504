// The whole installation as the dialog runs it on "OK", over a small setup
// file: each result, and what each leaves behind in the folder, the registry,
// the links, the settings file and the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/product.h"
#include "common/registry_names.h"
#include "install/install_messages.h"
#include "install/install_sequence.h"
#include "platform/posix_faults.h"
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

// After a failure the dialog looks as it did before "OK", so that every
// choice can be changed before the next try.
void ExpectDialogAsBeforeOk(const DialogWindow& dialog) {
  EXPECT_TRUE(dialog.items.at(IDC_START_MENU_LINK).visible);
  EXPECT_TRUE(dialog.items.at(IDC_DESKTOP_LINK).visible);
  EXPECT_FALSE(dialog.items.at(IDC_PROGRESS).visible);
  EXPECT_EQ(dialog.items.at(IDC_PROGRESS).text, "");
  EXPECT_FALSE(StandIns().waitCursor);
}

TEST_F(InstallSequence, EmptyFolderSaysSoAndWritesNothing) {
  const std::string before = TreeListing(Native(""));
  dialog_.items[IDC_FOLDER].text = "";
  EXPECT_EQ(Run(), kInstallNoFolder);
  EXPECT_EQ(StandIns().errorMode, 0u);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Cannot create path.");
  EXPECT_EQ(RecordedMessages()[0].kind, kMessageError);
  EXPECT_EQ(TreeListing(Native("")), before);
  ExpectDialogAsBeforeOk(dialog_);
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
      // The folder names a file: nothing is installed into or over it.
      {Core("blocker"), kUiEnglish, "Cannot create path."},
      // Relative to wherever the setup was started: refused, not guessed.
      {"Tarvex", kUiEnglish, "Cannot create path."},
      {"Program Files\\Tarvex", kUiGerman, "Kann nicht Verzeichnis erstellen."},
  };
  SetRegistryText(kHiveCurrentUser, kRememberedFolderKey, "Dir", "old");
  const std::string before = TreeListing(Native(""));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    ClearRecordedMessages();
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
    EXPECT_EQ(StandIns().errorMode, kFailCriticalErrors);
    EXPECT_EQ(TreeListing(Native("")), before);  // "Dir" among it
    ExpectDialogAsBeforeOk(dialog_);
  }
}

// A setup file that cannot be used changes nothing: not the folder, not the
// registry, not the links.
TEST_F(InstallSequence, ADamagedSetupLeavesTheMachineAsItWas) {
  StoredArchive archive;
  archive.prefix = std::string(4096, 'M');
  archive.entries = kPayload;
  const std::string good = BuildStoredArchive(archive);
  archive.entries.back().crc = 0x12345678;  // the last entry's data no longer matches
  struct Case {
    const char* name;
    std::string setup;
    const char* caption;  // of "Cannot install file."; nullptr: no message
  } cases[] = {
      {"no archive in the program", std::string(8192, 'M'), nullptr},
      {"the last entry damaged", BuildStoredArchive(archive), "DOCS\\README.TXT"},
      {"the setup file cut short", good.substr(0, good.size() - 100), "DOCS\\README.TXT"},
  };
  for (bool earlierInstallation : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (earlierInstallation ? ", over a good installation" : ", fresh"));
      FreshWorld();
      MakeFolder("CommonPrograms");
      MakeFolder("Desktop");
      dialog_.items[IDC_FOLDER].text = Folder();
      if (earlierInstallation) {
        WriteSetup(good);
        ASSERT_EQ(Run(), kInstallDone);
        // The user changed a document since; it stays as the user left it.
        MakeFile("Program Files/Tarvex/DOCS/README.TXT", "notes of the user");
        ClearRecordedMessages();
      }
      WriteSetup(c.setup);
      const std::string before = TreeListing(Native(""));
      EXPECT_EQ(Run(), kInstallExtractFailed);
      EXPECT_EQ(TreeListing(Native("")), before);
      if (c.caption) {
        ASSERT_EQ(RecordedMessages().size(), 1u);
        EXPECT_EQ(RecordedMessages()[0].text, "Cannot install file.");
        EXPECT_EQ(RecordedMessages()[0].caption, c.caption);
      } else {
        EXPECT_TRUE(RecordedMessages().empty());
      }
      ExpectDialogAsBeforeOk(dialog_);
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

// A run that fails half way, whatever fails, ends with the machine exactly as
// it was: the folder (down to each file's time), the registry and the links.
// The earlier installation has German only; the second run chooses English
// only, so it replaces files, writes new ones, removes the German help file
// and makes no folder; on a fresh machine it makes two folders.
class FailedRun : public InstallSequence {
 protected:
  void TearDown() override {
    InjectedFaults() = {};
    InstallSequence::TearDown();
  }
};

TEST_F(FailedRun, EveryFaultIsUndone) {
  struct Case {
    const char* name;
    bool earlierInstallation;
    int failWrite;              // the Nth write fails; 0: none
    std::int64_t diskFullAfter; // -1: no limit
    const char* denied;         // below the target folder; nullptr: nothing
    int failMove;               // the Nth move fails; 0: none
  } cases[] = {
      {"the first write fails", true, 1, -1, nullptr, 0},
      {"the fourth write fails", true, 4, -1, nullptr, 0},
      {"the last write fails", true, 5, -1, nullptr, 0},
      {"the disk is full at once", true, 0, 0, nullptr, 0},
      {"the disk fills in a file", true, 0, 50, nullptr, 0},
      {"the disk fills in the last file", true, 0, 100, nullptr, 0},
      {"a replaced file is denied", true, 0, -1, "DOCS\\README.TXT", 0},
      {"a new file is denied", true, 0, -1, "TVXLT_US.HLP", 0},
      {"the first move fails", true, 0, -1, nullptr, 1},
      {"the move of a new file fails", true, 0, -1, nullptr, 8},
      {"the last move fails", true, 0, -1, nullptr, 10},
      {"fresh: the last write fails", false, 5, -1, nullptr, 0},
      {"fresh: the disk fills", false, 0, 60, nullptr, 0},
      {"fresh: a subfolder is denied", false, 0, -1, "DOCS", 0},
      {"fresh: the last move fails", false, 0, -1, nullptr, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();  // a fresh world
    if (c.earlierInstallation) {
      languages_[1].selected = 0;
      languages_[2].selected = 0;
      ASSERT_EQ(Run(), kInstallDone);
      MakeFile("Program Files/Tarvex/NOTES.TXT", "the user's own");
      ClearRecordedMessages();
    }
    languages_[0].selected = 0;
    languages_[1].selected = 1;
    const std::string before = TreeListing(Native(""));
    InjectedFaults() = {};  // counts from here
    InjectedFaults().failWriteNumber = c.failWrite;
    InjectedFaults().diskFullAfter = c.diskFullAfter;
    if (c.denied) InjectedFaults().deniedPath = Folder() + "\\" + c.denied;
    InjectedFaults().failMoveNumber = c.failMove;
    EXPECT_EQ(Run(), kInstallExtractFailed);
    InjectedFaults() = {};
    EXPECT_EQ(TreeListing(Native("")), before);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, "Cannot install file.");
    // The file that could not be written or put in place, by its path.
    EXPECT_EQ(RecordedMessages()[0].caption.rfind(Folder() + "\\", 0), 0u) << RecordedMessages()[0].caption;
    ExpectDialogAsBeforeOk(dialog_);

    // Nothing of the failed run is in the way of the next one.
    ClearRecordedMessages();
    ASSERT_EQ(Run(), kInstallDone);
    EXPECT_FALSE(Exists("Program Files/Tarvex/TVXLT_DE.HLP"));
    EXPECT_EQ(ReadFileBytes(Native("Program Files/Tarvex/TVXLT_US.HLP")), "Help");
  }
}

// A removal that fails is no failure of the run: the old copy stays.
TEST_F(FailedRun, AnOldLanguageFileThatCannotBeRemovedStays) {
  languages_[1].selected = 0;
  ASSERT_EQ(Run(), kInstallDone);
  languages_[0].selected = 0;
  languages_[1].selected = 1;
  InjectedFaults().deniedPath = Folder() + "\\TVXLT_DE.HLP";
  EXPECT_EQ(Run(), kInstallDone);
  EXPECT_EQ(ReadFileBytes(Native("Program Files/Tarvex/TVXLT_DE.HLP")), "Hilfe");
  EXPECT_EQ(ReadFileBytes(Native("Program Files/Tarvex/TVXLT_US.HLP")), "Help");
}

TEST_F(FailedRun, TooLittleSpaceIsRefusedBeforeAnythingIsWritten) {
  // Seven files of up to 4 KiB, each taking one allocation unit.
  struct Case {
    std::int32_t language;
    const char* text;  // nullptr: no message box
  } cases[] = {
      {kUiEnglish, "Not enough disk space: 28 KB needed, 27 KB free."},
      {kUiGerman, "Nicht genug Speicherplatz: 28 KB ben\xF6tigt, 27 KB frei."},
      {0, nullptr},
  };
  const std::string before = TreeListing(Native(""));
  for (const Case& c : cases) {
    ClearRecordedMessages();
    uiLanguage_ = c.language;
    InjectedFaults().reportedFreeBytes = 28 * 1024 - 1;
    EXPECT_EQ(Run(), kInstallNoSpace);
    EXPECT_EQ(TreeListing(Native("")), before);
    if (c.text) {
      ASSERT_EQ(RecordedMessages().size(), 1u);
      EXPECT_EQ(RecordedMessages()[0].text, c.text);
      EXPECT_EQ(RecordedMessages()[0].caption, Folder());
    } else {
      EXPECT_TRUE(RecordedMessages().empty());
    }
    ExpectDialogAsBeforeOk(dialog_);
  }
  // Just enough, and German only needs a unit less.
  InjectedFaults().reportedFreeBytes = 28 * 1024;
  ClearRecordedMessages();
  EXPECT_EQ(Run(), kInstallDone);
}

TEST(SpaceMessage, SizesAreRoundedTowardsRefusing) {
  struct Case {
    std::uint64_t needed, free;
    std::int32_t language;
    const char* text;
  } cases[] = {
      {13000000, 3200000, kUiEnglish, "Not enough disk space: 12.4 MB needed, 3.0 MB free."},
      {13000000, 3200000, kUiGerman, "Nicht genug Speicherplatz: 12,4 MB ben\xF6tigt, 3,0 MB frei."},
      {1048576, 1048575, kUiEnglish, "Not enough disk space: 1.0 MB needed, 1023 KB free."},
      {1025, 0, kUiEnglish, "Not enough disk space: 2 KB needed, 0 KB free."},
  };
  for (const Case& c : cases) {
    char text[kSpaceTextSize];
    ASSERT_TRUE(ComposeNotEnoughSpaceText(c.language, c.needed, c.free, text));
    EXPECT_STREQ(text, c.text);
  }
  char text[kSpaceTextSize];
  EXPECT_FALSE(ComposeNotEnoughSpaceText(0, 1, 0, text));
}

}  // namespace
