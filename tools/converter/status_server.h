// The converter's end of the status channel (converter/status_message.h):
// a Unix socket that readers connect to. Each reader gets the greeting and
// the converter's present state at once, then every message broadcast; what
// readers send goes to a handler. It runs in the converter's poll loop. A
// reader that does not keep up (more than kMaxQueued bytes waiting) is
// dropped rather than slowing the converter.
#pragma once

#include <poll.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "converter/status_message.h"

namespace korva::sim {

class StatusServer {
 public:
  static constexpr std::size_t kMaxQueued = 1 << 20;
  static constexpr std::size_t kMaxReaders = 16;

  // What a new reader gets after the greeting.
  using Snapshot = std::function<std::vector<status::Message>()>;
  using Handler = std::function<void(const status::Message&)>;

  StatusServer(status::Message greeting, Snapshot snapshot, Handler handler = {});
  ~StatusServer();
  StatusServer(const StatusServer&) = delete;
  StatusServer& operator=(const StatusServer&) = delete;

  // Listens at `path` (a socket left there is replaced); false with `error`.
  bool Listen(const std::string& path, std::string& error);
  void Broadcast(const status::Message& message);

  // The poll loop: the descriptors to watch, then their results.
  void AddPollFds(std::vector<pollfd>& fds) const;
  void HandlePoll(const std::vector<pollfd>& fds);
  std::size_t readers() const { return readers_.size(); }
  // The most bytes waiting for any one reader.
  std::size_t Backlog() const;

 private:
  struct Reader {
    int fd;
    std::string queued;
    status::LineReader lines;
  };
  void Accept();
  void Queue(Reader& reader, const status::Message& message);
  bool Flush(Reader& reader);   // false when the reader is gone
  bool Receive(Reader& reader); // false when the reader is gone

  status::Message greeting_;
  Snapshot snapshot_;
  Handler handler_;
  std::string path_;
  int listen_fd_ = -1;
  std::vector<Reader> readers_;
};

}  // namespace korva::sim
