#include "tools/converter/status_server.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace korva::sim {

StatusServer::StatusServer(status::Message greeting, Snapshot snapshot, Handler handler)
    : greeting_(std::move(greeting)), snapshot_(std::move(snapshot)), handler_(std::move(handler)) {}

StatusServer::~StatusServer() {
  for (const Reader& reader : readers_) ::close(reader.fd);
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(path_.c_str());
  }
}

bool StatusServer::Listen(const std::string& path, std::string& error) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) {
    error = "status socket path too long: " + path;
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error = std::string("status socket: ") + std::strerror(errno);
    return false;
  }
  ::unlink(path.c_str());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
    error = path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  listen_fd_ = fd;
  path_ = path;
  return true;
}

void StatusServer::Broadcast(const status::Message& message) {
  for (Reader& reader : readers_) Queue(reader, message);
}

std::size_t StatusServer::Backlog() const {
  std::size_t most = 0;
  for (const Reader& reader : readers_) most = std::max(most, reader.queued.size());
  return most;
}

void StatusServer::Queue(Reader& reader, const status::Message& message) {
  if (reader.queued.size() > kMaxQueued) return;  // dropped at the next flush
  reader.queued += status::Format(message);
}

void StatusServer::AddPollFds(std::vector<pollfd>& fds) const {
  if (listen_fd_ >= 0) fds.push_back({listen_fd_, POLLIN, 0});
  for (const Reader& reader : readers_) {
    fds.push_back({reader.fd, static_cast<short>(POLLIN | (reader.queued.empty() ? 0 : POLLOUT)), 0});
  }
}

void StatusServer::HandlePoll(const std::vector<pollfd>& fds) {
  bool accept = false;
  for (const pollfd& p : fds) {
    if (p.fd == listen_fd_ && (p.revents & POLLIN)) accept = true;
  }
  for (std::size_t i = 0; i < readers_.size();) {
    Reader& reader = readers_[i];
    bool alive = true;
    for (const pollfd& p : fds) {
      if (p.fd != reader.fd || p.revents == 0) continue;
      if (p.revents & (POLLIN | POLLHUP | POLLERR)) alive = Receive(reader);
    }
    if (alive) alive = Flush(reader);
    if (alive) {
      ++i;
    } else {
      ::close(reader.fd);
      readers_.erase(readers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (accept) Accept();
}

void StatusServer::Accept() {
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (readers_.size() >= kMaxReaders) {
      ::close(fd);
      continue;
    }
    readers_.push_back({fd, {}, {}});
    Reader& reader = readers_.back();
    Queue(reader, greeting_);
    if (snapshot_) {
      for (const status::Message& message : snapshot_()) Queue(reader, message);
    }
    if (!Flush(reader)) {
      ::close(fd);
      readers_.pop_back();
    }
  }
}

bool StatusServer::Flush(Reader& reader) {
  if (reader.queued.size() > kMaxQueued) return false;
  while (!reader.queued.empty()) {
    const ssize_t n = ::send(reader.fd, reader.queued.data(), reader.queued.size(), MSG_NOSIGNAL);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
    reader.queued.erase(0, static_cast<std::size_t>(n));
  }
  return true;
}

bool StatusServer::Receive(Reader& reader) {
  char buffer[4096];
  const ssize_t n = ::recv(reader.fd, buffer, sizeof buffer, 0);
  if (n == 0) return false;
  if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
  reader.lines.Feed({buffer, static_cast<std::size_t>(n)}, [this](std::string_view line) {
    const auto message = status::Parse(line);
    if (message && handler_) handler_(*message);
  });
  return true;
}

}  // namespace korva::sim
