/*
 * Decides from plain text what the uninstaller may touch. Paths are compared with letters folded
 * to upper case, '/' taken as '\', and one trailing separator ignored. A payload name is checked
 * to stay inside the folder before it is joined to it. PlanUninstall combines the registry record
 * with these checks. The registration goes only when it runs this folder's uninstaller, and the
 * settings only when that same registration recorded creating them.
 */
#include "product/uninstall_plan.h"

#include <cstring>

#include "common/paths.h"
#include "common/product.h"

namespace {

// Only ASCII letters are folded, and every other byte compares as it is.
char FoldedPathChar(char c) {
  if (c == '/') return '\\';
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

// Length of `path` without one trailing separator.
std::size_t FolderLength(const char* path, std::size_t length) {
  if (length > 0 && FoldedPathChar(path[length - 1]) == '\\') --length;
  return length;
}

bool SamePathText(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (FoldedPathChar(a[i]) != FoldedPathChar(b[i])) return false;
  }
  return true;
}

}  // namespace

int UninstallLanguageFor(const char* languageSetting) {
  // Any setting that begins with "GR" counts as German, "GRM" included, while "DE" must match
  // exactly.
  if (std::strcmp(languageSetting, "DE") == 0 || std::strncmp(languageSetting, "GR", 2) == 0) {
    return kUninstallGerman;
  }
  return kUninstallEnglish;
}

bool IsSameFolder(const char* a, const char* b) {
  std::size_t lengthA = FolderLength(a, std::strlen(a));
  std::size_t lengthB = FolderLength(b, std::strlen(b));
  // An empty path, or one that is only a separator, shrinks to length 0 and never matches, not
  // even itself.
  return lengthA > 0 && lengthA == lengthB && SamePathText(a, b, lengthA);
}

bool NamesFileInFolder(const char* path, const char* folder, const char* fileName) {
  std::size_t length = std::strlen(path);
  // Quotes are removed only when they enclose the whole path.
  if (length >= 2 && path[0] == '"' && path[length - 1] == '"') {
    ++path;
    length -= 2;
  }
  std::size_t nameLength = std::strlen(fileName);
  // At least one character must come before the file name, for the separator checked below.
  if (length <= nameLength) return false;
  std::size_t folderEnd = length - nameLength;
  if (!SamePathText(path + folderEnd, fileName, nameLength)) return false;
  if (FoldedPathChar(path[folderEnd - 1]) != '\\') return false;

  std::size_t folderLength = FolderLength(folder, std::strlen(folder));
  return folderLength > 0 && folderLength == folderEnd - 1 &&
         SamePathText(path, folder, folderLength);
}

// The && order stops at a terminator before reading past it. "C:\" and "c:/" pass, while "C:" and
// "C:foo" do not. A share needs a character other than '\' after the two leading separators.
bool IsAbsoluteFolder(const char* folder) {
  bool drive = ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z')) &&
               folder[1] == ':' && FoldedPathChar(folder[2]) == '\\';
  bool share = folder[0] == '\\' && folder[1] == '\\' && folder[2] != '\0' && folder[2] != '\\';
  return drive || share;
}

bool IsNameInsideFolder(const char* name) {
  // A ':' anywhere rejects the name, which also rules out drive-relative forms such as "C:x".
  if (name[0] == '\0' || name[0] == '\\' || name[0] == '/' || std::strchr(name, ':')) {
    return false;
  }
  const char* component = name;
  while (true) {
    // Walks the components split at either separator. "a\..\b" fails on "..", "a\\b" fails on the
    // empty middle component, and "a\" fails on the empty last one.
    std::size_t length = std::strcspn(component, "\\/");
    bool dots = (length == 1 && component[0] == '.') ||
                (length == 2 && component[0] == '.' && component[1] == '.');
    if (length == 0 || dots) return false;
    if (component[length] == '\0') return true;
    component += length + 1;
  }
}

int ComposeInstalledPath(char* out, const char* folder, const char* name) {
  if (!IsNameInsideFolder(name)) return 1;
  char base[kPathSize];
  // A folder that lacks a final separator gets one, so "C:\App" and "C:\App\" give the same path.
  if (JoinPath(base, folder, "") != 0 || AppendBackslash(base, kPathSize) != 0) return 1;
  return JoinPath(out, base, name);
}

int ComposeSettingsPath(char* out, const char* folder) {
  CutFileStem();
  char fileName[kPathSize];
  if (JoinPath(fileName, FileStem, kSettingsExtension) != 0) return 1;
  return ComposeInstalledPath(out, folder, fileName);
}

UninstallPlan PlanUninstall(const char* folder, const InstallRecord& record) {
  // Every flag starts out false.
  UninstallPlan plan{};
  plan.removeRegistration =
      record.uninstallString && NamesFileInFolder(record.uninstallString, folder, kUninstaller);
  // The settings go only with this folder's own registration and a REG_DWORD SettingsCreated of
  // exactly 1. A missing value, or one of another type, keeps them.
  plan.removeSettings =
      plan.removeRegistration && record.settingsCreatedRead && record.settingsCreated == 1;
  plan.removeRememberedFolder =
      record.rememberedFolder && IsSameFolder(record.rememberedFolder, folder);
  // The main program alone is enough, for a folder whose registration belongs to another folder or
  // is gone.
  plan.installationFound =
      plan.removeRegistration || plan.removeRememberedFolder || record.mainProgramPresent;
  return plan;
}
