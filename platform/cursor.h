// The mouse cursor shown while the program works.
#pragma once

struct CursorShape;
using CursorRef = CursorShape*;

// Shows the wait cursor and returns the cursor it replaced.
CursorRef OsSetWaitCursor();
// Shows `previous` again (what OsSetWaitCursor returned).
void OsRestoreCursor(CursorRef previous);
