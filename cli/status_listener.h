// A reader of the converter's status channel (--status PATH) for the
// command line: connected once, read without waiting in the command's poll
// loop. A channel that cannot be reached, ends or speaks another version
// only stays silent.
#pragma once

#include <string>
#include <vector>

#include "converter/status_message.h"

namespace korva::cli {

class StatusListener {
 public:
  // Empty path: no channel.
  explicit StatusListener(const std::string& path);
  ~StatusListener();
  StatusListener(const StatusListener&) = delete;
  StatusListener& operator=(const StatusListener&) = delete;

  bool connected() const { return fd_ >= 0; }
  // The messages that have come since, after the greeting.
  std::vector<status::Message> Take();

 private:
  void Close();

  int fd_ = -1;
  bool greeted_ = false;
  status::LineReader lines_;
};

}  // namespace korva::cli
