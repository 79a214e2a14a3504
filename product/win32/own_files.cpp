/*
 * Reads where the running program sits and the upper-case language code from the settings file in
 * that folder.
 */
#include "product/win32/own_files.h"

#include <windows.h>

#include "common/paths.h"
#include "common/product.h"
#include "product/uninstall_plan.h"

void ReadOwnFolder(char* folder) {
  DWORD length = GetModuleFileNameA(nullptr, folder, kPathSize);
  // A length of kPathSize means the path was cut off, so it counts as unknown.
  if (length == 0 || length >= kPathSize) {
    folder[0] = '\0';
    return;
  }
  folder[LastSeparatorEnd(folder)] = '\0';
}

void ReadLanguageSetting(const char* folder, char* code, int codeBytes) {
  char settings[kPathSize];
  code[0] = '\0';
  if (ComposeSettingsPath(settings, folder) != 0) return;
  GetPrivateProfileStringA(kSettingsSection, kSettingsKey, "", code,
                           static_cast<DWORD>(codeBytes), settings);
  CharUpperA(code);
}
