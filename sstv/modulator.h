// SSTV audio from a picture in the 340 x 256 frame: the calibration header
// with the VIS code, then every line of the mode, 1500 Hz black to 2300 Hz
// white. The tone is phase-continuous and every boundary sits at its exact
// time from the start of the picture, so the timing never drifts however
// long the picture and whatever the sample rate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sstv/mode_timing.h"

namespace korva::sstv {

// Component c (0 blue, 1 green, 2 red, or kGrey) of pixel x on picture row
// `row` (0 = top) of a frame held as the program holds it: blue-green-red,
// rows bottom-up.
int FramePixel(std::span<const std::uint8_t> frame, int x, int row, int c);

class Modulator {
 public:
  // A rate off the nominal one gives the audio of a sender whose clock is
  // off by as much (tests of slant correction).
  Modulator(int mode, double sample_rate, float amplitude = 0.7f);

  // Appends the header (VIS and frame pulse) to `out`.
  void Header(std::vector<float>& out);
  // Appends audio line n, taken from the frame (the rows it stands for).
  void Line(int n, std::span<const std::uint8_t> frame, std::vector<float>& out);
  // The whole picture: header and every line.
  std::vector<float> Picture(std::span<const std::uint8_t> frame);

  const ModeTiming& timing() const { return timing_; }
  // Where audio line n starts, in seconds from the start of the picture.
  double LineStart(int n) const;

 private:
  void Until(double end_s, double hz, std::vector<float>& out);

  const ModeTiming& timing_;
  double rate_;
  float amplitude_;
  double phase_ = 0;
  double t_ = 0;             // seconds written so far
  std::int64_t next_ = 0;    // index of the next sample
};

// Frequency of a component value 0..255.
inline constexpr double ValueHz(int value) { return kBlackHz + (kWhiteHz - kBlackHz) * value / 255.0; }

}  // namespace korva::sstv
