// What the posix back end records instead of showing: tests set up and inspect
// these. Only the posix build has them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/registry.h"

struct RecordedMessage {
  std::string text;
  std::string caption;
  unsigned kind;
};

struct DialogItem {
  std::string text;
  bool visible = true;
  int checkState = 0;
};

// The in-memory dialog: a DialogRef of the posix build points at one of these.
struct DialogWindow {
  std::string title;
  std::map<int, DialogItem> items;
};

// Every message box shown since the last ClearRecordedMessages, in order.
const std::vector<RecordedMessage>& RecordedMessages();
void ClearRecordedMessages();

// The system state the other stand-ins keep or read: one record a test resets
// (StandIns() = {}) and inspects.
struct StandInSystem {
  // Native folder that holds the stand-in world: registry/ (one folder per key,
  // one file per value), WINDOWS (the Windows folder) and the special folders
  // CommonPrograms, Programs and Desktop, each resolved only when it exists.
  // Empty: there is no world, and every registry call and folder lookup fails.
  std::string root;
  std::string ownFilePath;       // what OsGetOwnFilePath gives; empty: the running test binary
  int oleInitializations = 0;    // OsInitializeOle calls
  int oleUninitializations = 0;  // OsUninitializeOle calls
  unsigned errorMode = 0;        // what the program set last (SEM_ values)
  bool waitCursor = false;       // the wait cursor is shown
  std::vector<std::string> claimedInstances;  // names OsClaimSingleInstance gave out
};
StandInSystem& StandIns();

// Error mode value OsFailCriticalErrors records.
inline constexpr unsigned kFailCriticalErrors = 0x0001;

// A REG_SZ or REG_DWORD value as the registry stand-in keeps it.
struct StandInValue {
  std::string type;  // "REG_SZ" or "REG_DWORD"
  std::string data;  // exact bytes: a text with its terminator, or 4 bytes little-endian
};
// The value `name` of `subKey`, or false when key or value is missing.
bool FindStandInValue(RegistryHive hive, const char* subKey, const char* name, StandInValue* value);

// The link stand-in writes an initialisation file of this section and keys.
inline constexpr char kLinkSection[] = "ShellLink";
inline constexpr char kLinkTargetKey[] = "Target";
inline constexpr char kLinkWorkingFolderKey[] = "WorkingFolder";
inline constexpr char kLinkDescriptionKey[] = "Description";
