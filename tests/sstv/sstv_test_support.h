// What the modem tests share: test pictures, the ideal receive stream of a
// picture (the converter stand-in's synthetic one), the program's receive
// assembler turning a stream back into a picture, PSNR, and noise.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sstv/image.h"
#include "tools/converter/frame.h"

namespace korva::test {

using Bytes = std::vector<std::uint8_t>;

// Smooth colour gradients with a few soft shapes: every component varies,
// nothing is sharper than the slowest mode can carry.
sim::Frame SmoothPicture();
// The same drawn at any size.
sstv::Image SmoothImage(int width, int height);

// The synthetic receive stream of a picture in a mode: picture start and
// every line, exactly as the converter stand-in sends it.
Bytes SyntheticStream(const sim::Frame& frame, int mode);

// A receive stream put together by the program's receive assembler in a
// mode. `lines` gets the picture lines stored, in order.
sim::Frame Assemble(const Bytes& stream, int mode, std::vector<int>* lines = nullptr);

double Psnr(const sim::Frame& a, const sim::Frame& b);
double Psnr(const sstv::Image& a, const sstv::Image& b);

// The Robot and PD pictures a recording holds, at their own size (rows
// that never came stay black), with the modes they came in.
struct DecodedImages {
  std::vector<sstv::Image> images;
  std::vector<int> modes;
};
DecodedImages DemodulateToImages(const std::vector<float>& samples, int rate,
                                 std::optional<int> forced_mode = std::nullopt, bool follow_vis = false);

// Adds white Gaussian noise so that the signal (a sine of `amplitude`) is
// `snr_db` above the noise in a 3 kHz bandwidth.
void AddNoise(std::vector<float>& samples, int rate, float amplitude, double snr_db, unsigned seed = 7);

// Moves every tone of the audio by `hz` (a receiver tuned that far off).
void ShiftFrequency(std::vector<float>& samples, int rate, double hz);

// Fading: the audio drops by `depth_db` for `fade_s` every `period_s`,
// with soft edges, the first fade `period_s` after the start.
void Fade(std::vector<float>& samples, int rate, double depth_db = 20, double fade_s = 0.5, double period_s = 5);

// Audio of a picture in a mode, at `rate`; `clock_error` makes the sender's
// clock run that much fast (2e-4: 200 ppm).
std::vector<float> PictureAudio(const sim::Frame& frame, int mode, int rate, double clock_error = 0);

inline constexpr float kAmplitude = 0.7f;

}  // namespace korva::test
