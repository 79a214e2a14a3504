// A second thread of the process, for work that runs beside the caller's.
// Starting one can fail (the system is out of threads or memory); the caller
// then does the work itself.
#pragma once

struct OsThread;  // a started thread, until joined

// Runs `run(user)` on a new thread: 0 with `*thread` set, or nonzero with
// nothing started.
int OsStartThread(void (*run)(void* user), void* user, OsThread** thread);
// Waits until the thread's `run` has returned, then releases it.
void OsJoinThread(OsThread* thread);
