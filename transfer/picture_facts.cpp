#include "transfer/picture_facts.h"

#include "sstv/mode_timing.h"
#include "transfer/title_stamps.h"

namespace korva {

namespace {

bool Known(int mode) { return mode >= 0 && mode < sstv::kAllModeCount; }

std::string ToldMode(const PictureFacts& facts) {
  return facts.mode_told && Known(facts.mode) ? sstv::TimingOf(facts.mode).name : "";
}

}  // namespace

std::string ReceivedTitle(const std::string& baseTitle, const PictureFacts& facts, const std::string& sender) {
  const std::string mode = ToldMode(facts);
  if (mode.empty()) return ReceiveTitle(baseTitle, facts.stamp, sender);
  return baseTitle + "    ( " + ReceiveStamp(facts.stamp) + ", " + mode + (sender.empty() ? "" : "  de " + sender) + " )";
}

std::string ArrivingTitle(const std::string& baseTitle, const PictureFacts& facts) {
  const std::string mode = ToldMode(facts);
  return mode.empty() ? baseTitle : baseTitle + "    ( " + mode + " )";
}

std::string ArchiveModeName(const PictureFacts& facts) {
  return Known(facts.mode) ? sstv::ShortNameOf(facts.mode) : "";
}

}  // namespace korva
