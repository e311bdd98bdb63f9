#include "platform/pseudo_terminal.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace korva {

PseudoTerminal::~PseudoTerminal() { Close(); }

bool PseudoTerminal::Open(bool hold_slave) {
  Close();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0) return false;
  char name[128];
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname_r(master_, name, sizeof name) != 0) {
    Close();
    return false;
  }
  slave_path_ = name;
  // Termios calls on the master act on the slave: raw from the start, so
  // nothing is echoed or held back before the port's user sets the line.
  termios t{};
  if (::tcgetattr(master_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(master_, TCSANOW, &t);
  }
  if (hold_slave) held_slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  return true;
}

void PseudoTerminal::CloseMaster() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void PseudoTerminal::Close() {
  CloseMaster();
  if (held_slave_ >= 0) ::close(held_slave_);
  held_slave_ = -1;
  slave_path_.clear();
}

}  // namespace korva
