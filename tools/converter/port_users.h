// Who has the converter's port open: the pseudo-terminal's slave is held
// open by the converter itself (so that the master never sees a hang-up),
// which hides the program closing it. The opens and closes of the slave's
// device node are watched instead (inotify).
#pragma once

#include <string>

namespace korva::sim {

class PortUsers {
 public:
  // Watches `path` from now on; opens made before are not counted.
  explicit PortUsers(const std::string& path);
  ~PortUsers();
  PortUsers(const PortUsers&) = delete;
  PortUsers& operator=(const PortUsers&) = delete;

  // Readable when opens or closes wait to be taken; -1 when the system
  // cannot watch the device (nothing is ever reported then).
  int fd() const { return fd_; }
  // Takes what happened; true when the last user has closed the port.
  bool AllGone();

 private:
  int fd_ = -1;
  int users_ = 0;
};

}  // namespace korva::sim
