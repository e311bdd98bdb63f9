// A pseudo-terminal pair standing in for a serial cable: a program opens the
// slave side as its port, the master side plays the device at the far end.
#pragma once

#include <string>

namespace korva {

class PseudoTerminal {
 public:
  PseudoTerminal() = default;
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Makes a new pair with the slave in raw mode. With hold_slave the pair
  // keeps a slave descriptor of its own, so that the master does not see a
  // hang-up each time the port's user closes it.
  bool Open(bool hold_slave = true);
  void Close();
  // Closes only the master: to the slave's user the device has gone.
  void CloseMaster();

  int master() const { return master_; }
  const std::string& slave_path() const { return slave_path_; }

 private:
  int master_ = -1;
  int held_slave_ = -1;
  std::string slave_path_;
};

}  // namespace korva
