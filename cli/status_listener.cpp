#include "cli/status_listener.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korva::cli {

StatusListener::StatusListener(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return;
  fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd_ < 0) return;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size());
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
}

StatusListener::~StatusListener() { Close(); }

void StatusListener::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::vector<status::Message> StatusListener::Take() {
  std::vector<status::Message> messages;
  while (fd_ >= 0) {
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
    if (n <= 0) {
      Close();
      break;
    }
    bool foreign = false;
    lines_.Feed({buffer, static_cast<std::size_t>(n)}, [&](std::string_view line) {
      std::optional<status::Message> message = status::Parse(line);
      if (foreign || !message) return;
      if (greeted_) {
        messages.push_back(std::move(*message));
      } else {
        greeted_ = status::GreetingVersion(*message) == status::kVersion;
        foreign = !greeted_;
      }
    });
    if (foreign) Close();
  }
  return messages;
}

}  // namespace korva::cli
