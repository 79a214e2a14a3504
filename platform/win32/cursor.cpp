// The wait cursor through Win32.
#include "platform/cursor.h"

#include <windows.h>

// Returns the cursor that showed before the wait cursor, for OsRestoreCursor to put back.
CursorRef OsSetWaitCursor() {
  return reinterpret_cast<CursorRef>(SetCursor(LoadCursorA(nullptr, IDC_WAIT)));
}

void OsRestoreCursor(CursorRef previous) { SetCursor(reinterpret_cast<HCURSOR>(previous)); }
