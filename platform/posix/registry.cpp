// The registry stand-in: a folder tree under <root>/registry/<hive>, one folder
// per key and one file per value, named <value>.REG_SZ or <value>.REG_DWORD and
// holding the value's exact bytes. Key and value names match without regard to
// case and keep the case they were created with, as in the registry.
#include "platform/registry.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "common/little_endian.h"
#include "platform/posix/whole_file.h"
#include "platform/posix_stand_ins.h"

struct RegistryKeyRecord {
  std::string folder;  // native folder of the key
  bool writable;
};

namespace {

// Win32 error codes the stand-in gives.
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorWriteFault = 29;
constexpr int kErrorMoreData = 234;

constexpr const char* kValueTypes[] = {"REG_SZ", "REG_DWORD"};

// The type of the value kept in `file`, by its extension.
std::uint32_t TypeOfValueFile(const std::string& file) {
  return file.substr(file.rfind('.') + 1) == "REG_DWORD" ? kRegTypeNumber : kRegTypeText;
}

const char* HiveFolderName(RegistryHive hive) {
  return hive == kHiveLocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The entry of `folder` whose name equals `name` without regard to case, or "".
std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// The native folder of a key, made when `create` is set; "" when it is missing
// or the name cannot be kept as a folder.
std::string KeyFolder(RegistryHive hive, const char* subKey, bool create) {
  const std::string& root = StandIns().root;
  if (root.empty()) return {};
  std::string folder = root + "/registry";
  if (create) mkdir(folder.c_str(), 0777);
  folder += std::string("/") + HiveFolderName(hive);
  if (create) mkdir(folder.c_str(), 0777);
  if (!IsFolder(folder)) return {};

  std::string rest = subKey;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find('\\', start);
    if (end == std::string::npos) end = rest.size();
    std::string component = rest.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    if (component == "." || component == ".." || component.find('/') != std::string::npos) return {};
    std::string existing = FindEntryNoCase(folder, component);
    if (existing.empty()) {
      if (!create || mkdir((folder + "/" + component).c_str(), 0777) != 0) return {};
      existing = component;
    }
    folder += "/" + existing;
    if (!IsFolder(folder)) return {};
  }
  return folder;
}

// The file holding value `name` of the key in `folder`, or "".
std::string FindValueFile(const std::string& folder, const char* name) {
  for (const char* type : kValueTypes) {
    std::string file = FindEntryNoCase(folder, std::string(name) + "." + type);
    if (!file.empty()) return folder + "/" + file;
  }
  return {};
}

int SetValue(RegistryKey key, const char* name, const char* type, const void* data,
             std::size_t size) {
  if (!key->writable) return kErrorAccessDenied;
  if (std::strchr(name, '/')) return kErrorWriteFault;
  for (std::string old = FindValueFile(key->folder, name); !old.empty();
       old = FindValueFile(key->folder, name)) {
    if (unlink(old.c_str()) != 0) return kErrorWriteFault;
  }
  std::string path = key->folder + "/" + name + "." + type;
  return WriteWholeFile(path, std::string(static_cast<const char*>(data), size)) ? 0
                                                                                 : kErrorWriteFault;
}

RegistryKey NewKey(const std::string& folder, bool writable) {
  return new RegistryKeyRecord{folder, writable};
}

}  // namespace

int OsRegOpenKey(RegistryHive hive, const char* subKey, std::uint32_t access, RegistryKey* key) {
  std::string folder = KeyFolder(hive, subKey, false);
  if (folder.empty()) return kRegNotFound;
  *key = NewKey(folder, (access & kKeyWrite) == kKeyWrite);
  return 0;
}

int OsRegCreateKey(RegistryHive hive, const char* subKey, RegistryKey* key) {
  std::string folder = KeyFolder(hive, subKey, true);
  if (folder.empty()) return kErrorAccessDenied;
  *key = NewKey(folder, true);
  return 0;
}

int OsRegQueryValue(RegistryKey key, const char* name, void* data, std::uint32_t* size, std::uint32_t* type) {
  std::string file = FindValueFile(key->folder, name);
  std::string stored;
  if (file.empty() || !ReadWholeFile(file, &stored)) return kRegNotFound;
  if (type) *type = TypeOfValueFile(file);
  std::uint32_t capacity = *size;
  *size = static_cast<std::uint32_t>(stored.size());
  if (stored.size() > capacity) return kErrorMoreData;
  std::memcpy(data, stored.data(), stored.size());
  return 0;
}

int OsRegSetString(RegistryKey key, const char* name, const char* text) {
  return SetValue(key, name, "REG_SZ", text, std::strlen(text) + 1);
}

int OsRegSetNumber(RegistryKey key, const char* name, std::uint32_t value) {
  std::uint8_t bytes[4];
  StoreLittleEndian32(bytes, value);
  return SetValue(key, name, "REG_DWORD", bytes, sizeof bytes);
}

int OsRegDeleteValue(RegistryKey key, const char* name) {
  if (!key->writable) return kErrorAccessDenied;
  std::string file = FindValueFile(key->folder, name);
  if (file.empty()) return kRegNotFound;
  return unlink(file.c_str()) == 0 ? 0 : kErrorWriteFault;
}

int OsRegCountEntries(RegistryKey key, std::uint32_t* subKeys, std::uint32_t* values) {
  *subKeys = 0;
  *values = 0;
  DIR* dir = opendir(key->folder.c_str());
  if (!dir) return kRegNotFound;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    ++*(IsFolder(key->folder + "/" + name) ? subKeys : values);
  }
  closedir(dir);
  return 0;
}

void OsRegCloseKey(RegistryKey key) { delete key; }

int OsRegDeleteKey(RegistryHive hive, const char* subKey) {
  std::string folder = KeyFolder(hive, subKey, false);
  if (folder.empty()) return kRegNotFound;
  RegistryKeyRecord key{folder, true};
  std::uint32_t subKeys = 0;
  std::uint32_t values = 0;
  OsRegCountEntries(&key, &subKeys, &values);
  // As under Windows, a key with subkeys is refused.
  if (subKeys > 0) return kErrorAccessDenied;
  // With no subkeys, every entry of the folder is a value.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((folder + "/" + name).c_str());
    }
    closedir(dir);
  }
  return rmdir(folder.c_str()) == 0 ? 0 : kErrorWriteFault;
}

bool FindStandInValue(RegistryHive hive, const char* subKey, const char* name, StandInValue* value) {
  std::string folder = KeyFolder(hive, subKey, false);
  if (folder.empty()) return false;
  std::string file = FindValueFile(folder, name);
  if (file.empty() || !ReadWholeFile(file, &value->data)) return false;
  value->type = file.substr(file.rfind('.') + 1);
  return true;
}
