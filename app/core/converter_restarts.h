// When the program starts its converter again after it ended unasked: a
// converter that had been running is started again once; one that ends
// again soon after being started again is left stopped, so that a
// converter that cannot run is not started over and over.
#pragma once

#include <chrono>

namespace korva {

class ConverterRestarts {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kSteadyRun{30};

  // The converter named its port at `now`; `again` when it was started
  // again after it had ended.
  void Started(Clock::time_point now, bool again) {
    started_ = now;
    restarted_ = again;
  }
  // It ended unasked at `now`: start it again?
  bool ShouldRestart(Clock::time_point now) const { return !restarted_ || now - started_ >= kSteadyRun; }

 private:
  Clock::time_point started_{};
  bool restarted_ = false;
};

}  // namespace korva
