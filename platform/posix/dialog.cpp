// The dialog stand-in: items live in the DialogWindow record, and message boxes
// are recorded instead of shown.
#include <cstring>

#include "platform/dialog.h"
#include "platform/posix_stand_ins.h"

namespace {

// Created on first use and shared by every dialog, since the owner is not kept.
std::vector<RecordedMessage>& Messages() {
  static std::vector<RecordedMessage> messages;
  return messages;
}

}  // namespace

const std::vector<RecordedMessage>& RecordedMessages() { return Messages(); }

void ClearRecordedMessages() { Messages().clear(); }

// A null dialog is ignored here and by the setters below, while the getters give empty text or
// unchecked.
void OsSetItemText(DialogRef dialog, int itemId, const char* text) {
  if (dialog) dialog->items[itemId].text = text;
}

// Copies at most size − 1 bytes: with size 4 and stored text "Hello", it writes "Hel" and returns
// 3. A size of 0 or less writes nothing.
int OsGetItemText(DialogRef dialog, int itemId, char* text, int size) {
  if (size <= 0) return 0;
  text[0] = '\0';
  if (!dialog) return 0;
  const std::string& stored = dialog->items[itemId].text;
  std::size_t n = stored.size() < static_cast<std::size_t>(size - 1) ? stored.size() : size - 1;
  std::memcpy(text, stored.data(), n);
  text[n] = '\0';
  return static_cast<int>(n);
}

void OsShowItem(DialogRef dialog, int itemId, bool visible) {
  if (dialog) dialog->items[itemId].visible = visible;
}

int OsIsButtonChecked(DialogRef dialog, int itemId) {
  return dialog ? dialog->items[itemId].checkState : kUnchecked;
}

void OsCheckButton(DialogRef dialog, int itemId, int state) {
  if (dialog) dialog->items[itemId].checkState = state;
}

void OsSetWindowTitle(DialogRef dialog, const char* title) {
  if (dialog) dialog->title = title;
}

// The owner is dropped; text, caption and kind are recorded in call order.
void OsMessageBox(DialogRef, const char* text, const char* caption, unsigned kind) {
  Messages().push_back({text, caption, kind});
}
