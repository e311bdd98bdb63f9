// Hamlib's dummy rig behind rigctld on a free loopback port, keyed through
// CAT (or refusing every PTT change), and its PTT as rigctld tells it.
#pragma once

#include <memory>
#include <string>

#include "tests/support/child_process.h"

namespace korva::test {

class DummyRig {
 public:
  // Logs go to `log_stem`.out and .err; waits until rigctld answers.
  explicit DummyRig(const std::string& log_stem, bool keys = true);
  ~DummyRig();
  static bool Available();

  // "127.0.0.1:PORT"
  std::string Address() const;
  // The rig's PTT (1 keyed, 0 not), asked again a few times when a busy
  // rigctld drops the connection; -1 without an answer.
  int Ptt() const;
  // One question, no second try.
  int AskPtt() const;

 private:
  int port_ = 0;
  std::unique_ptr<ChildProcess> process_;
};

}  // namespace korva::test
