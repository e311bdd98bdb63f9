#include "tools/converter/port_users.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstddef>

namespace korva::sim {

PortUsers::PortUsers(const std::string& path) {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ >= 0 && ::inotify_add_watch(fd_, path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

PortUsers::~PortUsers() {
  if (fd_ >= 0) ::close(fd_);
}

bool PortUsers::AllGone() {
  bool gone = false;
  alignas(inotify_event) char buffer[4096];
  ssize_t n;
  while (fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) ++users_;
      // A close comes once for each open, when its last descriptor goes.
      if ((event->mask & IN_CLOSE) && users_ > 0 && --users_ == 0) gone = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return gone && users_ == 0;
}

}  // namespace korva::sim
