// A fresh stand-in world per test for the installation steps: a temporary
// root holding the registry, the Windows folder and the special folders, the
// language rows at their start values and the English interface.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/languages.h"
#include "platform/registry.h"
#include "tests/support_files.h"

class InstallWorld : public ::testing::Test {
 protected:
  void SetUp() override { FreshWorld(); }
  void TearDown() override;
  // Starts over in a new empty root, for a table of cases in one test.
  void FreshWorld();

  // The native path of `relative` under the root, and the same with '\' as
  // the installation code sees it.
  std::string Native(const std::string& relative) const { return *root_ / relative; }
  std::string Core(const std::string& relative) const;

  void MakeFolder(const std::string& relative) const;
  void MakeFile(const std::string& relative, const std::string& bytes = "x") const;
  bool Exists(const std::string& relative) const { return FileExists(Native(relative)); }

  // What the dialog hands to the installation: every language row selected
  // and English messages at the start of each world.
  LanguageEntry languages_[4];
  std::int32_t uiLanguage_ = 0;

  // Seeds a REG_SZ value, creating the key.
  static void SetRegistryText(RegistryHive hive, const char* key, const char* name, const std::string& text);
  // A REG_SZ value without its terminator ("<missing>" when absent, "<type X>"
  // when of another type, "<unterminated>" when stored without its terminator).
  static std::string RegistryText(RegistryHive hive, const char* key, const char* name);
  // A REG_DWORD value, or -1 when absent or of another type.
  static long long RegistryNumber(RegistryHive hive, const char* key, const char* name);

 private:
  std::unique_ptr<ScopedTempFolder> root_;
};
