// What the posix back end records instead of showing: tests set up and inspect
// these. Only the posix build has them.
#pragma once
#include <map>
#include <string>
#include <vector>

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
