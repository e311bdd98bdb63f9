// The transmitter's key as the converter drives it around a transmission.
// A key-up the rig refuses is released again at once (it may have half
// keyed); a release it refuses is tried again a few times, each logged,
// and then the line is given up. A key held past the limit counts as
// overdue, whatever the transmission does.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace korva::radio {
class Ptt;
}

namespace korva::sim {

class Keyer {
 public:
  using Clock = std::chrono::steady_clock;
  using TimePoint = Clock::time_point;

  static constexpr int kReleaseAttempts = 5;
  static constexpr auto kReleaseRetry = std::chrono::seconds(1);

  // Without a PTT every key-up succeeds and nothing is keyed.
  Keyer(radio::Ptt* ptt, std::chrono::seconds limit, std::function<void(const std::string&)> log);

  // False when the rig refused.
  bool KeyUp(TimePoint now);
  // Releases now, or later again when the rig refuses.
  void Release(TimePoint now);
  // A release that is due again; give up after the last attempt.
  void Retry(TimePoint now);

  bool keyed() const { return keyed_since_.has_value(); }
  bool releasing() const { return retry_at_.has_value(); }
  bool Overdue(TimePoint now) const { return keyed_since_ && now - *keyed_since_ >= limit_; }
  // When Retry or Overdue next has something to do.
  std::optional<TimePoint> NextDue() const;

 private:
  void TryRelease(TimePoint now);

  radio::Ptt* ptt_;
  std::chrono::seconds limit_;
  std::function<void(const std::string&)> log_;
  std::optional<TimePoint> keyed_since_;
  std::optional<TimePoint> retry_at_;
  int attempts_ = 0;
};

}  // namespace korva::sim
