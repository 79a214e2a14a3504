// A target folder to extract into, an archive file beside it, and the posix
// stand-in dialog: what every test of the extraction walk needs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "common/languages.h"
#include "platform/posix_stand_ins.h"
#include "tests/support_files.h"
#include "tests/support_stored_archive.h"

class ExtractionTest : public ::testing::Test {
 protected:
  // English messages, every language row selected, no messages recorded yet.
  void SetUp() override;

  // Writes `archive` next to the target folder and extracts it with the
  // program's own password.
  std::int32_t Extract(const StoredArchive& archive);
  // Extracts an existing file into the target folder.
  std::int32_t ExtractFile(const std::string& archivePath, const char* password = nullptr);
  // The native path of `name` inside the target folder.
  std::string Target(const std::string& name) const { return target_ + "/" + name; }
  // The target folder as the core writes it: with the '\' the driver appends.
  std::string CoreTarget() const { return target_ + "\\"; }

  ScopedTempFolder folder_;  // holds the archive and the target folder
  std::string archivePath_;
  std::string target_;
  DialogWindow dialog_;
  LanguageEntry languages_[4];  // the rows the extraction follows
  std::int32_t uiLanguage_;     // the language of its messages
};
