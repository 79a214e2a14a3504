// What the uninstaller may remove: decisions over plain text, free of the OS,
// so that the rules that keep foreign files safe can be tested anywhere.
#pragma once
#include <cstdint>

// The uninstaller speaks English, or German when the product's language
// setting is German ("DE", or "GR" as older versions wrote it).
inline constexpr int kUninstallEnglish = 1;
inline constexpr int kUninstallGerman = 2;
int UninstallLanguageFor(const char* languageSetting);

// Two folder paths name the same folder: letters compared without case, '/'
// taken as '\', one trailing separator ignored.
bool IsSameFolder(const char* a, const char* b);

// `path` (possibly in double quotes, as command lines hold it) names the file
// `fileName` directly inside `folder`.
bool NamesFileInFolder(const char* path, const char* folder, const char* fileName);

// A full folder path: a drive and a separator ("C:\\...") or a network share
// ("\\\\server\\..."). The uninstaller only works on such a folder.
bool IsAbsoluteFolder(const char* folder);

// A payload name stays inside the folder it is joined to: not empty, no drive,
// no leading separator, no "." or ".." component.
bool IsNameInsideFolder(const char* name);

// `folder` + '\' (unless it ends in one) + `name` into `out` (kPathSize bytes).
// 0, or 1 when the name could leave the folder or the result does not fit.
int ComposeInstalledPath(char* out, const char* folder, const char* name);

// The settings file TVXLT.INI in `folder` into `out` (kPathSize bytes): 0 or 1.
int ComposeSettingsPath(char* out, const char* folder);

// What the registry and the folder say about an installation.
struct InstallRecord {
  const char* uninstallString;   // the uninstall entry's command, nullptr when absent
  bool settingsCreatedRead;      // the entry holds a REG_DWORD "SettingsCreated"
  std::uint32_t settingsCreated; // its value
  const char* rememberedFolder;  // the remembered target folder, nullptr when absent
  bool mainProgramPresent;       // TVXLT.EXE is in the folder
};

// The shared entries to remove when uninstalling from `folder`. Each belongs to
// this installation only when it names this folder: a later installation into
// another folder keeps its registration, its settings and its remembered folder.
struct UninstallPlan {
  // The folder holds an installation: the registry names it, or the product's
  // program is there. Without one nothing is removed, so that a copy of the
  // uninstaller started elsewhere cannot take files that merely share a name.
  bool installationFound;
  bool removeRegistration;     // the uninstall entry runs this folder's uninstaller
  bool removeSettings;         // this installation's setup created the settings file
  bool removeRememberedFolder; // the remembered folder is this one
};
UninstallPlan PlanUninstall(const char* folder, const InstallRecord& record);
