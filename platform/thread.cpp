#include "platform/thread.h"

#include <sys/resource.h>
#include <unistd.h>

namespace korva {

namespace {

// Nice values stand in for the original priority classes; on Linux they apply
// to the calling thread alone.
int NiceOf(ThreadPriority priority) {
  switch (priority) {
    case ThreadPriority::AboveNormal: return -5;
    case ThreadPriority::TimeCritical: return -15;
    case ThreadPriority::Normal: break;
  }
  return 0;
}

}  // namespace

std::thread BeginThread(std::function<void()> body, ThreadPriority priority) {
  return std::thread([body = std::move(body), nice = NiceOf(priority)] {
    if (nice != 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), nice);  // refused without rights
    body();
  });
}

}  // namespace korva
