// The registry stand-in must behave like the registry where the installation
// and the uninstaller rely on it: names match without regard to case, data
// that does not fit is refused, a key opened for reading cannot be written,
// and a key with subkeys cannot be deleted.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/posix_stand_ins.h"
#include "platform/registry.h"
#include "tests/support_install_world.h"

namespace {

using RegistryStandIn = InstallWorld;

TEST_F(RegistryStandIn, KeysAndValuesMatchWithoutRegardToCase) {
  SetRegistryText(kHiveLocalMachine, "SOFTWARE\\Vendor\\App", "Name", "first");
  // Another spelling reaches the same key and replaces the same value.
  SetRegistryText(kHiveLocalMachine, "Software\\vendor\\APP", "NAME", "second");
  EXPECT_EQ(RegistryText(kHiveLocalMachine, "software\\VENDOR\\app", "name"), "second");
  EXPECT_EQ(RegistryText(kHiveCurrentUser, "SOFTWARE\\Vendor\\App", "Name"), "<missing>");
}

TEST_F(RegistryStandIn, QueryGivesExactBytesAndRefusesWhatDoesNotFit) {
  SetRegistryText(kHiveCurrentUser, "K", "V", "abc");
  RegistryKey key;
  ASSERT_EQ(OsRegOpenKey(kHiveCurrentUser, "K", kKeyRead, &key), 0);
  char data[8];
  std::uint32_t size = sizeof data;
  ASSERT_EQ(OsRegQueryValue(key, "V", data, &size, nullptr), 0);
  EXPECT_EQ(size, 4u);  // the terminator is part of the data
  EXPECT_STREQ(data, "abc");
  size = 3;
  EXPECT_NE(OsRegQueryValue(key, "V", data, &size, nullptr), 0);
  EXPECT_EQ(size, 4u);
  size = sizeof data;
  EXPECT_NE(OsRegQueryValue(key, "Other", data, &size, nullptr), 0);
  OsRegCloseKey(key);
}

TEST_F(RegistryStandIn, OpeningNeedsTheKeyAndReadAccessCannotWrite) {
  RegistryKey key;
  EXPECT_NE(OsRegOpenKey(kHiveCurrentUser, "Missing\\Key", kKeyRead, &key), 0);
  SetRegistryText(kHiveCurrentUser, "Present", "V", "x");
  ASSERT_EQ(OsRegOpenKey(kHiveCurrentUser, "Present", kKeyRead, &key), 0);
  EXPECT_NE(OsRegSetString(key, "V", "changed"), 0);
  OsRegCloseKey(key);
  ASSERT_EQ(OsRegOpenKey(kHiveCurrentUser, "Present", kKeyWrite, &key), 0);
  EXPECT_EQ(OsRegSetNumber(key, "V", 0x01020304), 0);
  OsRegCloseKey(key);
  // The number replaced the text under the same name.
  EXPECT_EQ(RegistryNumber(kHiveCurrentUser, "Present", "V"), 0x01020304);
  EXPECT_EQ(RegistryText(kHiveCurrentUser, "Present", "V"), "<type REG_DWORD>");
}

TEST_F(RegistryStandIn, DeletesAndCountsAsTheRegistryDoes) {
  SetRegistryText(kHiveCurrentUser, "Outer\\Inner", "V", "x");
  SetRegistryText(kHiveCurrentUser, "Outer", "A", "a");
  SetRegistryText(kHiveCurrentUser, "Outer", "B", "b");
  RegistryKey key;
  ASSERT_EQ(OsRegOpenKey(kHiveCurrentUser, "Outer", kKeyRead, &key), 0);
  std::uint32_t subKeys = 9;
  std::uint32_t values = 9;
  EXPECT_EQ(OsRegCountEntries(key, &subKeys, &values), 0);
  EXPECT_EQ(subKeys, 1u);
  EXPECT_EQ(values, 2u);
  EXPECT_NE(OsRegDeleteValue(key, "A"), 0);  // opened for reading only
  OsRegCloseKey(key);

  ASSERT_EQ(OsRegOpenKey(kHiveCurrentUser, "Outer", kKeyRead | kKeyWrite, &key), 0);
  EXPECT_EQ(OsRegDeleteValue(key, "a"), 0);
  EXPECT_EQ(OsRegDeleteValue(key, "A"), kRegNotFound);
  OsRegCloseKey(key);
  EXPECT_EQ(RegistryText(kHiveCurrentUser, "Outer", "A"), "<missing>");

  // A key with a subkey stays; without one it goes with its values.
  EXPECT_NE(OsRegDeleteKey(kHiveCurrentUser, "Outer"), 0);
  EXPECT_EQ(OsRegDeleteKey(kHiveCurrentUser, "outer\\inner"), 0);
  EXPECT_EQ(OsRegDeleteKey(kHiveCurrentUser, "Outer"), 0);
  EXPECT_EQ(OsRegOpenKey(kHiveCurrentUser, "Outer", kKeyRead, &key), kRegNotFound);
  EXPECT_EQ(OsRegDeleteKey(kHiveCurrentUser, "Outer"), kRegNotFound);
}

TEST_F(RegistryStandIn, WithoutARootEveryCallFails) {
  StandIns().root.clear();
  RegistryKey key;
  EXPECT_NE(OsRegCreateKey(kHiveCurrentUser, "K", &key), 0);
  EXPECT_NE(OsRegOpenKey(kHiveCurrentUser, "K", kKeyRead, &key), 0);
}

}  // namespace
