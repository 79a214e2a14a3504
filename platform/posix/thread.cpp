/*
 * Starts a thread through pthreads on a heap record holding the function and its argument; the new
 * thread reads that record, so OsJoinThread must be called once to wait for it and free the
 * record.
 */
#include "platform/thread.h"

#include <pthread.h>

#include <new>

#include "platform/posix_faults.h"

struct OsThread {
  pthread_t handle;
  void (*run)(void* user);
  void* user;
};

namespace {

void* RunThread(void* started) {
  OsThread* thread = static_cast<OsThread*>(started);
  thread->run(thread->user);
  return nullptr;
}

}  // namespace

int OsStartThread(void (*run)(void* user), void* user, OsThread** thread) {
  if (InjectedFaults().refuseThreads) return 1;
  OsThread* started = new (std::nothrow) OsThread{{}, run, user};
  if (started == nullptr) return 1;
  if (pthread_create(&started->handle, nullptr, RunThread, started) != 0) {
    delete started;
    return 1;
  }
  *thread = started;
  return 0;
}

void OsJoinThread(OsThread* thread) {
  pthread_join(thread->handle, nullptr);
  delete thread;
}
