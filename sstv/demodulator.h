// SSTV audio to pictures. The audio goes in as it comes (a file at once, or
// a sound card block by block); pictures come out line by line through a
// listener: in the box's modes each line's samples in the receive layout of
// the mode (receive_layout.h), in Robot and PD the picture's rows at its
// own size.
//
// A picture starts with a VIS code (parity checked), with a run of line
// syncs at the period of a mode (with a mode forced, of that mode), or at
// once when asked (StartPicture: the operator saw a VIS lost). Each
// line is placed by a least-squares line through the syncs found so far, so
// a sender or sound card whose clock is off still gives a straight picture;
// a line whose sync is lost (noise, a fade) is placed by the others. A
// picture ends after its last line, when a new VIS comes, or when the syncs
// stay away.
//
// The receiver's tuning error (up to 250 Hz either way) is measured on the
// VIS leader, or on the syncs of a picture found without one, and followed
// over the picture on its syncs; every tone is read with it taken out.
// Syncs, VIS bits and pixels are read by the power and phase of the signal
// over their whole length rather than by the frequency from sample to
// sample, which holds in noise down to about 0 dB in 3 kHz; pixels are
// averaged over a longer stretch the weaker the signal.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "sstv/frequency_tracker.h"
#include "sstv/tone.h"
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

  // What the demodulator currently makes of the signal, for a tuning display.
  struct Figures {
    // The tuning error in Hz (the signal's tones lie that much above where
    // they belong), as last measured; 0 before any picture.
    double offset_hz = 0;
    // How clearly the last lines' syncs stood out, 0 (none found) to 1 (a
    // clean signal), and the signal-to-noise ratio in 3 kHz it implies.
    double sync_quality = 0;
    double snr_db = 0;
    // The picture in progress: its mode (-1 none), the next line and the
    // mode's line count.
    int mode = -1;
    int line = 0;
    int lines = 0;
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
  // Starts a picture in `mode` now, as for a VIS lost in the noise: its
  // first line is the one whose sync comes next (within a line's time),
  // the lines after it follow their syncs. A picture in progress ends.
  void StartPicture(int mode);
  // The end of the audio: the lines it holds completely are given, and a
  // picture in progress ends.
  void Finish();

  bool receiving() const { return picture_ != nullptr; }
  Figures figures() const;
  // Seconds of audio taken so far (on the demodulator's clock).
  double seconds() const { return static_cast<double>(end()) / FrequencyTracker::kRate; }

 private:
  struct Picture;
  struct SyncCandidate {
    double at = -1;
    int kind = 0;    // which sync length
    int offset = 0;  // which tuning error
    double score = 0;
  };

  std::int64_t end() const { return base_ + static_cast<std::int64_t>(hz_.size()); }
  double Mean(const std::vector<double>& sums, std::int64_t first, double from, double to) const;
  double WideHz(double from, double to) const;
  double Coherence(double from, double to) const;
  double PixelHz(double from, double to) const;

  void FeedPiece(std::span<const float> samples);
  void Search();
  bool TryVis(std::int64_t at);
  void SearchSyncRuns();
  void TrySyncRun(std::int64_t at);
  bool TakeSyncRun(const SyncCandidate& candidate);
  void Start(int mode, int vis, double first_sync_end, double offset_hz, double offset_weight);
  void Receive(bool finishing);
  void ExtendPixelTrack(double to);
  void FindSync(int line);
  void EmitLine(int line);
  void EmitRows(int line);
  void DeliverRows(int first, int count, double at);
  void EndPicture();
  void Trim();

  Listener& listener_;
  FrequencyTracker tracker_;
  std::size_t feed_chunk_;
  PixelTrack pixel_track_;
  std::optional<int> forced_;
  bool follow_vis_ = false;
  double correction_ = 0;
  double offset_hz_ = 0;  // the last tuning error measured

  // From absolute index base_, kRate values a second: the baseband, the
  // wide signal, the wide track's frequency, and running sums of the wide
  // signal's power and of its product with the sample before (the mean
  // frequency of a stretch), for quick means.
  std::int64_t base_ = 0;
  std::vector<std::complex<float>> baseband_, wide_;
  std::vector<float> hz_;
  std::vector<double> sum_power_{0};
  std::vector<std::complex<double>> sum_lag_{0};
  // Its product with the sample kCoherenceLag before: how steady a tone is
  // (the wide filter's noise is nearly uncorrelated over that lag).
  static constexpr std::size_t kCoherenceLag = 4;
  std::vector<std::complex<double>> sum_coherent_{0};
  // The sync tone at a few tuning errors, for syncs without a VIS.
  std::vector<std::vector<std::complex<double>>> sum_sync_tone_;

  // The picture track from absolute index pixel_base_, as running sums:
  // the frequency from sample to sample, and the lagged products.
  std::int64_t pixel_base_ = 0;
  std::vector<double> sum_pixel_{0};
  std::vector<std::complex<double>> sum_pixel_lag_{0};
  std::vector<float> pixel_hz_;
  std::vector<std::complex<float>> pixel_lag_;

  std::int64_t vis_next_ = 0;   // next start-bit position to try
  double leader_at_ = -1, leader_hz_ = 0;  // the last leader measured
  bool leader_pure_ = false;
  std::int64_t edge_next_ = 0;  // next position for the sync-run search
  std::vector<SyncCandidate> sync_candidates_;
  std::array<SyncCandidate, 2> candidates_;  // the best so far of each sync length
  std::array<ToneSums, 7> run_tones_;         // the sync tone at each tuning error tried
  ToneSums sync_tone_;

  std::unique_ptr<Picture> picture_;
  std::vector<std::uint8_t> line_;
  // Robot and PD: the luminance of up to two rows and the colour
  // differences, as values 0..255, and the rows made of them.
  std::array<std::vector<float>, 2> luma_;
  std::vector<float> red_diff_, blue_diff_;
  std::vector<std::uint8_t> rows_;
  Figures figures_;
};

}  // namespace korva::sstv
