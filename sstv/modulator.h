// SSTV audio from a picture: the calibration header with the VIS code, then
// every line of the mode, 1500 Hz black to 2300 Hz white. The box's modes
// send the program's 340 x 256 frame; Robot and PD send a picture of their
// own size, which a picture of any other size (the frame among them) is
// scaled to, smoothly. The tone is phase-continuous and every boundary sits
// at its exact time from the start of the picture, so the timing never
// drifts however long the picture and whatever the sample rate.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "sstv/image.h"
#include "sstv/mode_timing.h"

namespace korva::sstv {

// Component c (0 blue, 1 green, 2 red, or kGrey) of pixel x on picture row
// `row` (0 = top) of a frame held as the program holds it: blue-green-red,
// rows bottom-up.
int FramePixel(std::span<const std::uint8_t> frame, int x, int row, int c);
// The same of a blue-green-red pixel.
int ComponentOf(const std::uint8_t* pixel, int c);

class Modulator {
 public:
  // A rate off the nominal one gives the audio of a sender whose clock is
  // off by as much (tests of slant correction).
  Modulator(int mode, double sample_rate, float amplitude = 0.7f);

  // Appends the header (VIS and frame pulse) to `out`.
  void Header(std::vector<float>& out);
  // Appends audio line n, taken from the picture (the rows it stands for).
  void Line(int n, const PixelView& picture, std::vector<float>& out);
  void Line(int n, std::span<const std::uint8_t> frame, std::vector<float>& out) {
    Line(n, PixelView::OfFrame(frame), out);
  }
  // The whole picture: header and every line.
  std::vector<float> Picture(const PixelView& picture);
  std::vector<float> Picture(std::span<const std::uint8_t> frame) { return Picture(PixelView::OfFrame(frame)); }
  // Appends the FSK ID of a call sign as FskIdCallSign gives it (fsk_id.h),
  // going on from where the audio so far ended.
  void FskId(std::string_view call, std::vector<float>& out);

  const ModeTiming& timing() const { return timing_; }
  // Where audio line n starts, in seconds from the start of the picture.
  double LineStart(int n) const;
  // The last row of a picture `height` rows high that line n reads: what
  // must have arrived of it before the line can be sent.
  int LastRowRead(int n, int height) const;

 private:
  void Until(double end_s, double hz, std::vector<float>& out);
  // The first picture row line n stands for, and how many rows it reads.
  int FirstRow(int n) const;
  int RowsRead() const;
  // Scan value 0..255 of pixel x of the rows read; `own` is the row whose
  // luminance the line sends.
  double Value(int content, int x, int own) const;

  const ModeTiming& timing_;
  double rate_;
  float amplitude_;
  double phase_ = 0;
  double t_ = 0;             // seconds written so far
  std::int64_t next_ = 0;    // index of the next sample
  std::vector<const std::uint8_t*> rows_;  // the rows line n reads, at the mode's size
  std::vector<std::uint8_t> scaled_;       // those rows when the picture had to be scaled
};

// Frequency of a value 0..255.
inline constexpr double ValueHz(double value) { return kBlackHz + (kWhiteHz - kBlackHz) * value / 255.0; }

}  // namespace korva::sstv
