/*
 * Runs a caller's function on a new thread through a heap record that holds the function, its
 * argument and the thread handle. The thread's entry reads the record and calls the function.
 * OsJoinThread waits for the thread, closes the handle and frees the record, so each started
 * thread must be joined exactly once.
 */
#include "platform/thread.h"

#include <windows.h>

#include <new>

struct OsThread {
  HANDLE handle;
  void (*run)(void* user);
  void* user;
};

namespace {

DWORD WINAPI RunThread(void* started) {
  OsThread* thread = static_cast<OsThread*>(started);
  thread->run(thread->user);
  return 0;
}

}  // namespace

int OsStartThread(void (*run)(void* user), void* user, OsThread** thread) {
  OsThread* started = new (std::nothrow) OsThread{nullptr, run, user};
  if (started == nullptr) return 1;
  started->handle = CreateThread(nullptr, 0, RunThread, started, 0, nullptr);
  if (started->handle == nullptr) {
    delete started;
    return 1;
  }
  *thread = started;
  return 0;
}

void OsJoinThread(OsThread* thread) {
  WaitForSingleObject(thread->handle, INFINITE);
  CloseHandle(thread->handle);
  delete thread;
}
