// Registry keys and values the setup program reads and writes; the uninstaller
// reads the same ones.
#pragma once

// Current user: the folder of the last installation.
inline constexpr char kRememberedFolderKey[] = "Software\\QuenTarvexLite";
inline constexpr char kRememberedFolderValue[] = "Dir";

// Local machine: the platform's program-files folder.
inline constexpr char kWindowsVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr char kProgramFilesValue[] = "ProgramFilesDir";

// Local machine: the entry in the list of installed programs is this prefix
// followed by the product's display name.
inline constexpr char kUninstallKeyPrefix[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// The entry's key name into `key` (kPathSize bytes): 0, or kPathDoesNotFit.
int ComposeUninstallKey(char* key);
inline constexpr char kDisplayNameValue[] = "DisplayName";
inline constexpr char kUninstallStringValue[] = "UninstallString";
// The quoted uninstaller path followed by this switch: the silent uninstall.
inline constexpr char kQuietUninstallStringValue[] = "QuietUninstallString";
inline constexpr char kQuietUninstallSwitch[] = "\" /S";
inline constexpr char kDisplayVersionValue[] = "DisplayVersion";
inline constexpr char kDisplayIconValue[] = "DisplayIcon";
inline constexpr char kInstallLocationValue[] = "InstallLocation";
inline constexpr char kEstimatedSizeValue[] = "EstimatedSize";  // KiB, a number
inline constexpr char kNoModifyValue[] = "NoModify";
inline constexpr char kNoRepairValue[] = "NoRepair";
// 1 when the setup program created the settings file (so the uninstaller may
// delete it), 0 when the file was there before.
inline constexpr char kSettingsCreatedValue[] = "SettingsCreated";
