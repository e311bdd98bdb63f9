#include "tools/converter/keyer.h"

#include <algorithm>

#include "tools/converter/ptt.h"

namespace korva::sim {

Keyer::Keyer(radio::Ptt* ptt, std::chrono::seconds limit, std::function<void(const std::string&)> log)
    : ptt_(ptt), limit_(limit), log_(std::move(log)) {}

bool Keyer::KeyUp(TimePoint now) {
  if (!ptt_) return true;
  retry_at_.reset();
  if (!ptt_->Set(true)) {
    Release(now);
    return false;
  }
  keyed_since_ = now;
  return true;
}

void Keyer::Release(TimePoint now) {
  if (!ptt_) return;
  keyed_since_.reset();
  attempts_ = 0;
  TryRelease(now);
}

void Keyer::Retry(TimePoint now) {
  if (retry_at_ && now >= *retry_at_) TryRelease(now);
}

void Keyer::TryRelease(TimePoint now) {
  retry_at_.reset();
  if (ptt_->Set(false)) return;
  if (++attempts_ < kReleaseAttempts) {
    log_("PTT off failed (attempt " + std::to_string(attempts_) + " of " + std::to_string(kReleaseAttempts) +
         "); trying again");
    retry_at_ = now + kReleaseRetry;
    return;
  }
  log_("PTT off failed " + std::to_string(kReleaseAttempts) + " times; the transmitter may still be keyed");
  ptt_->GiveUp();
}

std::optional<Keyer::TimePoint> Keyer::NextDue() const {
  std::optional<TimePoint> due = retry_at_;
  if (keyed_since_) due = due ? std::min(*due, *keyed_since_ + limit_) : *keyed_since_ + limit_;
  return due;
}

}  // namespace korva::sim
