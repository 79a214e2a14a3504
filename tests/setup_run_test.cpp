// The setup program's run from its command line: unattended installations with
// their exit codes and logs, rejected command lines, the switch list, a second
// copy, and the dialog preset by the switches.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/product.h"
#include "common/registry_names.h"
#include "install/exit_codes.h"
#include "install/install_log.h"
#include "platform/posix_stand_ins.h"
#include "platform/single_instance.h"
#include "resources/resource_ids.h"
#include "tests/support_install_world.h"
#include "tests/support_stored_archive.h"
#include "ui/language.h"
#include "ui/setup_run.h"

namespace {

// The key holding the uninstall values. A failed run must not create its DisplayName.
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quen Tarvex Lite";

// Seven entries: one help file per language suffix, DE, US and FR, and one entry in a subfolder.
// Index 4 is TVXLT_US.HLP, which the failure test damages. README.TXT is 23 bytes, as the log
// checks.
const std::vector<StoredEntry> kPayload = {
    Stored("README.TXT", "Quen Tarvex Lite 3.20\r\n"),
    Stored("TVXLT.EXE", "MZ the product"),
    Stored("UnInst.exe", "MZ the uninstaller"),
    Stored("TVXLT_DE.HLP", "Hilfe"),
    Stored("TVXLT_US.HLP", "Help"),
    Stored("TVXLT_FR.HLP", "Aide"),
    Stored("DOCS\\Features.htm", std::string(3000, 'f')),
};

// What the fake dialog saw and answers.
struct DialogCall {
  int calls = 0;
  CommandLineOptions options = {};
  // A run that reaches the dialog ends as if the user left. The second-copy test depends on this
  // for its first run.
  int exitCode = kExitUserCancelled;
};
// Shared by FakeDialog and the tests, and reset in SetUp.
DialogCall Dialog;

int FakeDialog(const CommandLineOptions& options) {
  ++Dialog.calls;
  Dialog.options = options;
  return Dialog.exitCode;
}

// Unattended runs are expected to call this once. Dialog runs leave the call to the dialog.
int ProductClosings = 0;
void FakeCloseProduct() { ++ProductClosings; }

const SetupFrontEnd kFrontEnd = {FakeDialog, FakeCloseProduct};

class SetupRun : public InstallWorld {
 protected:
  void SetUp() override {
    InstallWorld::SetUp();
    // As at program start: no dialog has chosen an interface language, and
    // every language row is selected.
    UiLanguage = 0;
    for (LanguageEntry* row = LanguageTable; row->suffix; ++row) row->selected = 1;
    Dialog = {};
    ProductClosings = 0;
    // The link checks look in these two folders.
    MakeFolder("CommonPrograms");
    MakeFolder("Desktop");
    WriteSetup(kPayload);
  }

  // The setup program with `entries` appended, less its last `cutBytes`.
  void WriteSetup(const std::vector<StoredEntry>& entries, std::size_t cutBytes = 0) {
    StoredArchive archive;
    // A 4096-byte prefix stands in for the program image, so the archive has to be found by the
    // scan, not at offset 0.
    archive.prefix = std::string(4096, 'M');
    archive.entries = entries;
    const std::string setup = BuildStoredArchive(archive);
    MakeFile("setup.exe", setup.substr(0, setup.size() - cutBytes));
    StandIns().ownFilePath = Core("setup.exe");
  }

  int Run(const std::string& arguments) { return RunSetup(arguments.c_str(), kFrontEnd); }
  std::string LogPath() const { return Core("logs/setup.log"); }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream log(ReadFileBytes(Native("logs/setup.log")));
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    return lines;
  }
  // The log's lines without their time stamps; each must have one.
  std::vector<std::string> LogTexts() const {
    // A date, a time with milliseconds, one blank, then the text. A trailing \r is required
    // because getline strips only the \n of each CRLF.
    static const std::regex kStamped(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} (.*)\r$)");
    std::vector<std::string> texts;
    for (const std::string& line : LogLines()) {
      std::smatch match;
      EXPECT_TRUE(std::regex_match(line, match, kStamped)) << line;
      // If the stamp is missing, the whole line is kept, so the checks below still see it after
      // the failure is reported.
      texts.push_back(match.size() > 1 ? match[1].str() : line);
    }
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts) {
      if (t == text) return true;
    }
    return false;
  }
  static bool HasLineStartingWith(const std::vector<std::string>& texts, const std::string& start) {
    for (const std::string& t : texts) {
      if (t.compare(0, start.size(), start) == 0) return true;
    }
    return false;
  }
  static std::string Hex(std::uint32_t value) {
    char text[9];
    // Eight uppercase hex digits plus the terminator fill text[9], matching the log's CRC-32 form.
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
  }
};

TEST_F(SetupRun, UnattendedInstallationWithEverySwitch) {
  MakeFolder("logs");
  const std::string folder = Core("My Programs/Quen Tarvex");
  // /D comes last and takes the rest of the line, blanks included. The quotes keep the log path a
  // single switch.
  ASSERT_EQ(Run("/S /LANG=de /NODESKTOP /LOG=\"" + LogPath() + "\" /D=" + folder), kExitSuccess);

  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(Dialog.calls, 0);
  EXPECT_EQ(ProductClosings, 1);
  const std::string installed = "My Programs/Quen Tarvex/";
  // /LANG=de installs only the German help file. The US and FR files are left out and logged as
  // such.
  for (const char* name : {"README.TXT", "TVXLT.EXE", "UnInst.exe", "TVXLT_DE.HLP"}) {
    EXPECT_TRUE(Exists(installed + name)) << name;
  }
  EXPECT_EQ(ReadFileBytes(Native(installed + "DOCS/Features.htm")), std::string(3000, 'f'));
  EXPECT_FALSE(Exists(installed + "TVXLT_US.HLP"));
  EXPECT_FALSE(Exists(installed + "TVXLT_FR.HLP"));
  EXPECT_TRUE(Exists("CommonPrograms/Tarvex/Quen Tarvex Lite.lnk"));
  // /NODESKTOP drops the desktop link but keeps the start-menu link.
  EXPECT_FALSE(Exists("Desktop/Quen Tarvex Lite.lnk"));
  // The settings file is new, so it gets CRLF endings.
  EXPECT_EQ(ReadFileBytes(Native(installed + "TVXLT.INI")), "[Quen Tarvex]\r\nLanguage=DE\r\n");
  EXPECT_EQ(RegistryText(kHiveCurrentUser, "Software\\QuenTarvexLite", "Dir"), folder);
  const std::string uninstaller = folder + "\\UnInst.exe";
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kUninstallKey, "UninstallString"), "\"" + uninstaller + "\"");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, kUninstallKey, "QuietUninstallString"),
            "\"" + uninstaller + "\" /S");

  // The log tells every step in order; each written file with size and CRC.
  const std::vector<std::string> log = LogTexts();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "Quen Tarvex Lite 3.20 setup, command line: /S /LANG=de /NODESKTOP /LOG=\"" +
                             LogPath() + "\" /D=" + folder);
  EXPECT_EQ(log.back(), "outcome: installed, exit code 0");
  EXPECT_TRUE(Has(log, "target folder: " + folder));
  EXPECT_TRUE(Has(log, "languages: de"));
  EXPECT_TRUE(Has(log, "folder created: " + folder));
  for (const StoredEntry& entry : kPayload) {
    const std::string path = folder + "\\" + entry.name;
    // Every entry without _US or _FR is expected as written, with its size and CRC. For example,
    // README.TXT gives 23 bytes and the CRC of its text.
    const bool wanted = entry.name.find("_US") == std::string::npos && entry.name.find("_FR") == std::string::npos;
    const std::string line = wanted ? "file written: " + path + ", " + std::to_string(entry.data.size()) +
                                          " bytes, CRC-32 " + Hex(ReferenceCrc32(entry.data))
                                    : "file left out (language not chosen): " + path;
    EXPECT_TRUE(Has(log, line)) << line;
  }
  EXPECT_TRUE(Has(log, "registry value: HKCU\\Software\\QuenTarvexLite\\Dir = " + folder));
  EXPECT_TRUE(Has(log, "registry value: HKLM\\" + std::string(kUninstallKey) +
                           "\\QuietUninstallString = \"" + uninstaller + "\" /S"));
  EXPECT_TRUE(Has(log, "registry value: HKLM\\" + std::string(kUninstallKey) + "\\SettingsCreated = 1"));
  EXPECT_TRUE(Has(log, "link made: " + Core("CommonPrograms/Tarvex/Quen Tarvex Lite.lnk") + " -> " +
                           folder + "\\TVXLT.EXE"));
  EXPECT_TRUE(Has(log, "settings file: " + folder + "\\TVXLT.INI: [Quen Tarvex] Language=DE"));
}

// With only /S, all three help files and both links are installed. The folder is Program
// Files/Tarvex, and it is remembered under Dir.
TEST_F(SetupRun, UnattendedDefaultsAreWhatTheDialogProposes) {
  ASSERT_EQ(Run("/S"), kExitSuccess);
  EXPECT_TRUE(RecordedMessages().empty());
  // No remembered folder, no program-files value: beside the Windows folder.
  for (const char* name : {"TVXLT_DE.HLP", "TVXLT_US.HLP", "TVXLT_FR.HLP", "DOCS/Features.htm"}) {
    EXPECT_TRUE(Exists(std::string("Program Files/Tarvex/") + name)) << name;
  }
  EXPECT_TRUE(Exists("CommonPrograms/Tarvex/Quen Tarvex Lite.lnk"));
  EXPECT_TRUE(Exists("Desktop/Quen Tarvex Lite.lnk"));
  EXPECT_EQ(RegistryText(kHiveCurrentUser, "Software\\QuenTarvexLite", "Dir"), Core("Program Files/Tarvex"));
}

// The probe of the remembered folder presets the languages, as in the dialog;
// "other" alone is no choice there, and English joins it.
TEST_F(SetupRun, UnattendedLanguagesFollowTheProbeOrTheSwitch) {
  struct Case {
    const char* switches;
    const char* earlierHelpFile;  // in the remembered folder, or nullptr
    bool de, us, fr;
  } cases[] = {
      {"/S", "TVXLT_DE.HLP", true, false, true},
      {"/S /LANG=us", "TVXLT_DE.HLP", false, true, false},
      {"/S /LANG=other", nullptr, false, true, true},
      {"/S /LANG=de,us,other", nullptr, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switches);
    // Each case rebuilds what SetUp made, since SetUp runs once for the whole loop.
    FreshWorld();
    UiLanguage = 0;
    WriteSetup(kPayload);
    if (c.earlierHelpFile) {
      MakeFolder("Earlier");
      MakeFile(std::string("Earlier/") + c.earlierHelpFile);
      SetRegistryText(kHiveCurrentUser, "Software\\QuenTarvexLite", "Dir", Core("Earlier"));
    }
    const std::string folder = c.earlierHelpFile ? "Earlier/" : "Program Files/Tarvex/";
    // With only DE in the remembered folder, the probe chooses de and fr. /LANG=us overrides the
    // probe. "other" alone brings us and fr.
    ASSERT_EQ(Run(c.switches), kExitSuccess);
    // A help file of a language left out is removed like any old copy.
    EXPECT_EQ(Exists(folder + "TVXLT_DE.HLP"), c.de);
    EXPECT_EQ(Exists(folder + "TVXLT_US.HLP"), c.us);
    EXPECT_EQ(Exists(folder + "TVXLT_FR.HLP"), c.fr);
  }
}

TEST_F(SetupRun, UnattendedFailuresExitWith1603AndNameTheStepInTheLog) {
  std::vector<StoredEntry> damaged = kPayload;
  // A stored CRC that the data does not match.
  damaged[4].crc = 0x12345678;  // TVXLT_US.HLP
  struct Case {
    const char* name;
    std::vector<StoredEntry> payload;
    bool archive;
    std::size_t cutBytes;  // taken off the setup file's end
    std::string folder;    // relative to the root
    std::string logged;    // the failure line's start, with the root written as <root>
  } cases[] = {
      {"a damaged file", damaged, true, 0, "Tarvex",
       "FAILED install file: TVXLT_US.HLP: CRC-32 mismatch: the setup file is damaged"},
      {"a setup file cut short", kPayload, true, 100, "Tarvex",
       "FAILED install file: DOCS\\Features.htm: the setup file is damaged at byte "},
      {"no archive", kPayload, false, 0, "Tarvex",
       "FAILED open archive: <root>\\setup.exe: no archive found in the setup program"},
      {"a folder under a file", kPayload, true, 0, "blocker/Tarvex",
       "FAILED target folder: <root>\\blocker\\Tarvex: a file stands in the folder's path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshWorld();
    UiLanguage = 0;
    MakeFolder("logs");
    MakeFile("blocker");
    if (c.archive) {
      WriteSetup(c.payload, c.cutBytes);
    } else {
      MakeFile("setup.exe", std::string(8192, 'M'));
      StandIns().ownFilePath = Core("setup.exe");
    }
    const std::string folder = Core(c.folder);
    EXPECT_EQ(Run("/S /LOG=" + LogPath() + " /D=" + folder), kExitFailed);
    EXPECT_TRUE(RecordedMessages().empty());
    std::string expected = c.logged;
    // Core("") may or may not end in a backslash. The 7 characters of "<root>\" become the root
    // plus exactly one backslash either way.
    const std::string root = Core("");
    const std::size_t at = expected.find("<root>\\");
    if (at != std::string::npos) expected.replace(at, 7, root.back() == '\\' ? root : root + "\\");
    const std::vector<std::string> log = LogTexts();
    EXPECT_TRUE(HasLineStartingWith(log, expected)) << expected;
    ASSERT_FALSE(log.empty());
    // Whatever step failed, the run ends with the same outcome line and code 1603.
    EXPECT_EQ(log.back(), "outcome: installation failed, exit code 1603");
    EXPECT_EQ(RegistryText(kHiveLocalMachine, kUninstallKey, "DisplayName"), "<missing>");
  }
}

TEST_F(SetupRun, ABadCommandLineEndsAtOnce) {
  struct Case {
    const char* line;
    bool box;  // a message box names the switch
    const char* bad;
  } cases[] = {
      {"/X", true, "/X"},
      {"/LANG=fr", true, "/LANG=fr"},
      {"/S /unknown", false, "/unknown"},
      {"/LANG= /S", false, "/LANG="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ClearRecordedMessages();
    EXPECT_EQ(Run(c.line), kExitBadCommandLine);
    EXPECT_EQ(Dialog.calls, 0);
    if (c.box) {
      ASSERT_EQ(RecordedMessages().size(), 1u);
      // rfind at position 0 tests that the text starts with the switch and a newline; more text
      // may follow.
      EXPECT_EQ(RecordedMessages()[0].text.rfind(std::string("This switch is not understood: ") + c.bad + "\n", 0), 0u)
          << RecordedMessages()[0].text;
      EXPECT_EQ(RecordedMessages()[0].kind, kMessageError);
    } else {
      EXPECT_TRUE(RecordedMessages().empty());
    }
  }
  // No case may have started installing.
  EXPECT_FALSE(Exists("Program Files/Tarvex"));
  EXPECT_EQ(RegistryText(kHiveCurrentUser, "Software\\QuenTarvexLite", "Dir"), "<missing>");
}

TEST_F(SetupRun, HelpListsTheSwitchesEvenWithS) {
  // The switch list shows even with /S, ends with success, and installs nothing.
  for (const char* line : {"/?", "/HELP /S"}) {
    SCOPED_TRACE(line);
    ClearRecordedMessages();
    EXPECT_EQ(Run(line), kExitSuccess);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text, kSetupHelpText);
    EXPECT_EQ(RecordedMessages()[0].kind, kMessageInformation);
  }
  EXPECT_EQ(Dialog.calls, 0);
  EXPECT_FALSE(Exists("Program Files/Tarvex"));
}

TEST_F(SetupRun, ASecondCopyEndsAtOnce) {
  MakeFolder("logs");
  // The fake dialog answers kExitUserCancelled, which the log below records as 1602.
  ASSERT_EQ(Run("/LOG=" + LogPath()), kExitUserCancelled);  // the first copy's dialog
  // That copy still runs: it holds the name until its process ends.
  EXPECT_EQ(Run("/LOG=" + LogPath()), kExitAlreadyRunning);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Another copy of the Quen Tarvex Lite setup is already running.");
  ClearRecordedMessages();
  // With /S, the second copy still ends with 1618 but shows no box.
  EXPECT_EQ(Run("/S"), kExitAlreadyRunning);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(Dialog.calls, 1);
  EXPECT_FALSE(Exists("Program Files/Tarvex"));
  // Both runs appended to the one log.
  const std::vector<std::string> log = LogTexts();
  EXPECT_TRUE(Has(log, "outcome: left without installing, exit code 1602"));
  EXPECT_TRUE(Has(log, "FAILED start: Quen Tarvex Lite: another copy of this setup is already running"));
  EXPECT_EQ(log.back(), "outcome: another copy is running, exit code 1618");
}

TEST_F(SetupRun, ALogThatCannotBeOpenedDoesNotStopTheInstallation) {
  // The log's folder does not exist: the installation still succeeds, and the folder is not
  // created.
  EXPECT_EQ(Run("/S \"/LOG=" + Core("no such folder/setup.log") + "\""), kExitSuccess);
  EXPECT_TRUE(Exists("Program Files/Tarvex/TVXLT.EXE"));
  EXPECT_FALSE(Exists("no such folder"));
}

TEST_F(SetupRun, TheDialogGetsTheSwitchesAndItsExitCodeIsTheSetups) {
  Dialog.exitCode = kExitFailed;
  // The dialog's own exit code becomes the setup's result, and it receives the parsed switches.
  EXPECT_EQ(Run("/NODESKTOP /LANG=us /D=C:\\Some Folder"), kExitFailed);
  EXPECT_EQ(Dialog.calls, 1);
  EXPECT_TRUE(Dialog.options.noDesktop);
  EXPECT_STREQ(Dialog.options.folder, "C:\\Some Folder");
  EXPECT_EQ(ProductClosings, 0);  // the dialog closes the product itself
}

// Without /S the switches preset the controls, which the user may change.
TEST_F(SetupRun, SwitchesPresetTheDialog) {
  struct Case {
    const char* line;
    const char* folder;
    // Checkbox states for the five control IDs in `ids` below, in the same order.
    int boxes[5];  // 201 202 203 105 106
    std::int32_t language;
  } cases[] = {
      {"", "proposed", {1, 1, 1, 1, 1}, kUiEnglish},
      {"/LANG=de /NOSTARTMENU", "proposed", {1, 0, 0, 0, 1}, kUiGerman},
      {"/NODESKTOP /LANG=other /D=C:\\Else where", "C:\\Else where", {0, 1, 1, 1, 0}, kUiEnglish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    FreshWorld();
    UiLanguage = 0;
    DialogWindow dialog;
    dialog.items[IDC_FOLDER].text = "proposed";
    CommandLineOptions options;
    // Parsing alone, with no run; PresetDialogFromSwitches sets the controls and UiLanguage.
    ASSERT_EQ(ParseCommandLine(c.line, &options), kCommandLineOk);
    PresetDialogFromSwitches(&dialog, options);
    // /D replaces the proposed folder; without /D it stays.
    EXPECT_EQ(dialog.items[IDC_FOLDER].text, c.folder);
    const int ids[] = {IDC_GERMAN, IDC_ENGLISH, IDC_MORE_LANGUAGES, IDC_START_MENU_LINK, IDC_DESKTOP_LINK};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(dialog.items[ids[i]].checkState, c.boxes[i]) << ids[i];
    EXPECT_EQ(UiLanguage, c.language);
  }
}

TEST(InstallLogLine, StampAndCutParts) {
  const LocalTime time = {2002, 6, 4, 9, 5, 7, 42};
  char line[kLogLineSize];
  // Each field is zero-padded, for example 6 as 06 and 42 milliseconds as 042. The line ends in
  // CRLF.
  int length = FormatLogLine(line, time, {"file written: ", "C:\\A", ", 5 bytes"});
  EXPECT_EQ(std::string(line, length), "2002-06-04 09:05:07.042 file written: C:\\A, 5 bytes\r\n");
  const std::string huge(3 * kLogLineSize, 'x');
  length = FormatLogLine(line, time, {huge.c_str(), "never"});
  // An overlong part is cut so the line takes kLogLineSize - 1 characters and still ends in CRLF.
  // "never" is dropped entirely.
  EXPECT_EQ(length, kLogLineSize - 1);
  EXPECT_EQ(std::string(line + length - 3, 3), "x\r\n");
}

}  // namespace
