// SSTV audio to pictures. The audio goes in as it comes (a file at once, or
// a sound card block by block); pictures come out line by line through a
// listener: in the box's modes each line's samples in the receive layout of
// the mode (receive_layout.h), in Robot and PD the picture's rows at its
// own size.
//
// A picture starts with a VIS code (parity checked), or, with a mode
// forced, also with a run of line syncs at that mode's period. Each line is
// placed by a least-squares line through the syncs found so far, so a
// sender or sound card whose clock is off still gives a straight picture; a
// line whose sync is lost is placed by the others. A picture ends after its
// last line, when a new VIS comes, or when the syncs stay away.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "sstv/frequency_tracker.h"
#include "sstv/line_fit.h"
#include "sstv/mode_timing.h"
#include "sstv/receive_layout.h"

namespace korva::sstv {

class Demodulator {
 public:
  class Listener {
   public:
    // `vis`: the mode the VIS announced, -1 when the picture started
    // without one (a run of syncs). `at`: seconds into the audio where the
    // picture's first line starts, or where the line ends.
    virtual void PictureStart(int mode, int vis, double at) = 0;
    // A line of a picture in one of the box's modes.
    virtual void Line(int line, std::span<const std::uint8_t> samples, double at) = 0;
    // Rows of a Robot or PD picture as they are complete: `count` rows of
    // the mode's width from `first_row` (0 the top one), blue-green-red.
    virtual void Rows(int /*first_row*/, int /*count*/, std::span<const std::uint8_t> /*bgr*/, double /*at*/) {}
    virtual void PictureEnd(int lines) = 0;

   protected:
    ~Listener() = default;
  };

  Demodulator(int sample_rate, Listener& listener);
  ~Demodulator();

  // With a mode forced, every picture is taken in that mode, whatever its
  // VIS says, and a run of syncs starts one too. The VIS codes the box knew
  // and the forced mode's own start a picture then; the others are passed
  // over, as the box passed them over.
  void ForceMode(std::optional<int> mode) { forced_ = mode; }
  // Whether a VIS code of any mode starts a picture in that mode even with
  // a mode forced, which then only starts pictures found by their syncs.
  void FollowVis(bool follow) { follow_vis_ = follow; }
  // A relative correction of the line period, applied before the fit (the
  // converter's manual slant value): -1e-4 makes lines 100 ppm shorter.
  void SetClockCorrection(double relative) { correction_ = relative; }

  void Feed(std::span<const float> samples);
  // The end of the audio: the lines it holds completely are given, and a
  // picture in progress ends.
  void Finish();

  bool receiving() const { return picture_ != nullptr; }
  // Seconds of audio taken so far (on the demodulator's clock).
  double seconds() const { return static_cast<double>(end()) / FrequencyTracker::kRate; }

 private:
  struct Picture;

  std::int64_t end() const { return base_ + static_cast<std::int64_t>(hz_.size()); }
  double Mean(const std::vector<double>& sums, double from, double to) const;
  double MeanSync(double from, double to) const;
  double SyncEdge(double at, double sync_len) const;

  void Search();
  bool TryVis(std::int64_t at);
  void TrySyncRun(std::int64_t at);
  void Start(int mode, int vis, double first_sync_end);
  void Receive(bool finishing);
  void FindSync(int line);
  void EmitLine(int line);
  void EmitRows(int line);
  void DeliverRows(int first, int count, double at);
  void EndPicture();
  void Trim();

  Listener& listener_;
  FrequencyTracker tracker_;
  std::optional<int> forced_;
  bool follow_vis_ = false;
  double correction_ = 0;

  // The frequency track (kRate values a second) from absolute index base_,
  // and running sums of it, of the sync indicator and of the pixel range
  // for quick means.
  std::int64_t base_ = 0;
  std::vector<float> hz_;
  std::vector<double> sum_hz_{0};
  std::vector<double> sum_sync_{0};
  std::vector<double> sum_pixel_{0};
  std::vector<float> pixel_hz_;  // the new part of the picture track

  std::int64_t vis_next_ = 0;   // next start-bit position to try
  std::int64_t edge_next_ = 0;  // next position for the sync-run search
  std::vector<double> sync_candidates_;
  double candidate_best_ = 0, candidate_at_ = -1;

  std::unique_ptr<Picture> picture_;
  std::vector<std::uint8_t> line_;
  // Robot and PD: the luminance of up to two rows and the colour
  // differences, as values 0..255, and the rows made of them.
  std::array<std::vector<float>, 2> luma_;
  std::vector<float> red_diff_, blue_diff_;
  std::vector<std::uint8_t> rows_;
};

}  // namespace korva::sstv
