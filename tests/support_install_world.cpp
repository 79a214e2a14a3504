#include "tests/support_install_world.h"

#include <sys/stat.h>

#include "common/product.h"
#include "platform/posix/native_path.h"
#include "platform/posix_stand_ins.h"
#include "tests/support_languages.h"

void InstallWorld::FreshWorld() {
  // The old root goes first, so its folder is removed before a new one is created.
  root_.reset();
  root_ = std::make_unique<ScopedTempFolder>();
  ASSERT_FALSE(root_->Path().empty());
  StandIns() = {};
  StandIns().root = root_->Path();
  ClearRecordedMessages();
  SelectAllLanguages(languages_);
  uiLanguage_ = kUiEnglish;
  CutFileStem();
}

void InstallWorld::TearDown() { StandIns() = {}; }

std::string InstallWorld::Core(const std::string& relative) const { return CorePath(Native(relative)); }

void InstallWorld::MakeFolder(const std::string& relative) const {
  std::string path = root_->Path();
  std::size_t start = 0;
  // The <= also makes the part after the last '/'; mkdir results are ignored so folders that
  // already exist pass. For "a/b" it makes root/a, then root/a/b.
  while (start <= relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    path += "/" + relative.substr(start, end - start);
    mkdir(path.c_str(), 0777);
    start = end + 1;
  }
}

void InstallWorld::MakeFile(const std::string& relative, const std::string& bytes) const {
  ASSERT_TRUE(WriteFileBytes(Native(relative), bytes)) << relative;
}

void InstallWorld::SetRegistryText(RegistryHive hive, const char* key, const char* name,
                                   const std::string& text) {
  RegistryKey handle;
  ASSERT_EQ(OsRegCreateKey(hive, key, &handle), 0);
  EXPECT_EQ(OsRegSetString(handle, name, text.c_str()), 0);
  OsRegCloseKey(handle);
}

std::string InstallWorld::RegistryText(RegistryHive hive, const char* key, const char* name) {
  StandInValue value;
  if (!FindStandInValue(hive, key, name, &value)) return "<missing>";
  if (value.type != "REG_SZ") return "<type " + value.type + ">";
  // A stored string must end with its terminator, which is stripped before returning.
  if (value.data.empty() || value.data.back() != '\0') return "<unterminated>";
  return value.data.substr(0, value.data.size() - 1);
}

long long InstallWorld::RegistryNumber(RegistryHive hive, const char* key, const char* name) {
  StandInValue value;
  if (!FindStandInValue(hive, key, name, &value) || value.type != "REG_DWORD" ||
      value.data.size() != 4) {
    return -1;
  }
  long long number = 0;
  // Little-endian: stored bytes 01 02 00 00 give 0x0201, that is 513.
  for (int i = 3; i >= 0; --i) number = number * 256 + static_cast<unsigned char>(value.data[i]);
  return number;
}
