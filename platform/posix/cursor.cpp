// The cursor stand-in records whether the wait cursor is shown.
#include "platform/cursor.h"

#include "platform/posix_stand_ins.h"

struct CursorShape {
  bool wait;
};

namespace {

CursorShape arrowShape{false};
CursorShape waitShape{true};

}  // namespace

CursorRef OsSetWaitCursor() {
  CursorRef previous = StandIns().waitCursor ? &waitShape : &arrowShape;
  StandIns().waitCursor = true;
  return previous;
}

void OsRestoreCursor(CursorRef previous) { StandIns().waitCursor = previous && previous->wait; }
