/*
 * Prepares each extraction test with English messages, every language row selected and an empty
 * target folder inside a fresh temporary folder, then runs the payload extraction into that folder
 * with a tracked set of target files.
 */
#include "tests/support_extraction.h"

#include <sys/stat.h>

#include <cstdio>

#include "common/product.h"
#include "install/extract_payload.h"
#include "install/target_files.h"
#include "tests/support_languages.h"

void ExtractionTest::SetUp() {
  ClearRecordedMessages();
  uiLanguage_ = kUiEnglish;
  SelectAllLanguages(languages_);
  archivePath_ = folder_ / "setup.exe";
  target_ = folder_ / "target";
  // The test stops here if the target folder cannot be made, since every extraction writes into
  // it.
  ASSERT_EQ(mkdir(target_.c_str(), 0777), 0);
}

std::int32_t ExtractionTest::Extract(const StoredArchive& archive) {
  EXPECT_TRUE(WriteFileBytes(archivePath_, BuildStoredArchive(archive)));
  return ExtractFile(archivePath_);
}

std::int32_t ExtractionTest::ExtractFile(const std::string& archivePath, const char* password) {
  char output[kPathSize];
  // The core takes a fixed-size buffer; snprintf cuts a longer path short rather than overrun it.
  std::snprintf(output, sizeof output, "%s", target_.c_str());
  InstallChoices choices = {};
  choices.languages = languages_;
  choices.uiLanguage = uiLanguage_;
  // The walk's own behaviour: what was extracted before a failure stays.
  TargetFiles files;
  StartTargetFiles(&files, output);
  // A null password means the program's own password.
  const std::int32_t result = ExtractPayload(&dialog_, archivePath.c_str(), output, choices,
                                             password ? password : kArchivePassword, &files);
  KeepTargetFiles(&files);
  return result;
}
