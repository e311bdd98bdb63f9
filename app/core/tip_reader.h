// The reading side of the tip of the day: one line of the tips file per
// tip, the place in the file remembered across runs in the profile's
// section "Tip". Lines that begin with a space, a tab or ";" and blank lines
// are never shown, so the file can carry comments. A tips file replaced by
// another (its time stamp differs from the one remembered) starts over at
// its first tip.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "app/core/data_files.h"
#include "platform/translation.h"

namespace korva {

inline constexpr const char* kTipSection = "Tip";
// Shown as the tip, and the second as a message as well.
inline constexpr const char* kTipsFileMissing =
    KORVA_TR_NOOP("Message", "Tips file ist nicht vorhanden in der Directory");
inline constexpr const char* kTipsFileError = KORVA_TR_NOOP("Message", "Error beim lesen vom Tips File");
inline constexpr int kMaxTipLine = 999;  // longer lines come as several tips

class TipReader {
 public:
  // Reads the profile, opens the first candidate that is a file and reads
  // the tip that is due. Without a file the tip is kTipsFileMissing.
  explicit TipReader(const std::vector<std::string>& candidates = TipsFileCandidates());
  // Remembers where the next tip starts ("FilePos").
  ~TipReader();
  TipReader(const TipReader&) = delete;
  TipReader& operator=(const TipReader&) = delete;

  // "StartUp" is 0: the tips are shown at start-up.
  bool ShowAtStartUp() const { return show_at_startup_; }
  bool IsOpen() const { return file_ != nullptr; }
  // The current tip with its line end.
  const std::string& Tip() const { return tip_; }

  // The next line to show, from the start again after the last one. A file
  // without any such line gives kTipsFileError instead of searching on.
  void NextTip();
  // Closing with "&Close": stores whether the tips come at start-up.
  void StoreShowAtStartUp(bool show);

 private:
  std::FILE* file_ = nullptr;
  std::string tip_;
  bool show_at_startup_ = true;
};

}  // namespace korva
