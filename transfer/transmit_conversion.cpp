#include "transfer/transmit_conversion.h"

#include <algorithm>
#include <cstring>

#include "picture/frame.h"

namespace korva {

namespace {

// One line's pixels, read through the frame copy from the start of its row.
class LinePixels {
 public:
  LinePixels(const BYTE* copy, int line)
      : copy_(copy), row_(static_cast<std::size_t>(kFrameHeight - 1 - line) * kFrameRowBytes) {}
  // Component c (0 blue, 1 green, 2 red) of pixel p; 0 beyond the copy.
  int Component(int p, int c) const {
    const std::size_t at = row_ + static_cast<std::size_t>(3 * p + c);
    return at < kFrameCopyBytes ? copy_[at] : 0;
  }

 private:
  const BYTE* copy_;
  std::size_t row_;
};

void ConvertBlackWhiteLine(const LinePixels& pixels, const ModeParameters& mode, BYTE* out) {
  const int samples = std::clamp(mode.LineBytes - 1, 0, kStreamLineBytes - 1);
  const int step = (mode.ModeFlags & kSampleTwoPixels) ? 2 : 1;
  for (int k = 0; k < samples; ++k) {
    const int p = k * step;
    out[k] = TransmitSample(pixels.Component(p, 1) / 2 + pixels.Component(p, 2) / 4 + pixels.Component(p, 0) / 4);
  }
}

// Three segments one after the other, each from pixel 0 on with its own
// component. A position counter from 1 marks their ends; it moves by two
// per sample where a segment takes every second pixel.
void ConvertColourLine(const LinePixels& pixels, const ModeParameters& mode, BYTE* out) {
  const int ends[3] = {mode.SegmentEnd1, mode.SegmentEnd2, kStreamLineBytes};
  const int components[3] = {mode.FirstComponent, mode.SecondComponent, mode.ThirdComponent};
  const bool twice = mode.ModeFlags & kSampleTwoPixels;
  const bool outerHalf = mode.ModeFlags & (kSampleTwoPixels | kOuterSegmentsHalf);
  BYTE* const last = out + (kStreamLineBytes - 1);
  int position = 1;
  for (int segment = 0; segment < 3; ++segment) {
    const int step = (segment == 1 ? twice : outerHalf) ? 2 : 1;
    const int c = components[segment];
    for (int p = 0; position <= ends[segment]; p += step, position += step) {
      if (out == last) return;
      *out++ = TransmitSample(pixels.Component(p, c));
    }
  }
}

}  // namespace

void ConvertFrame(const BYTE* frameCopy, const ModeParameters& mode, BYTE* stream) {
  std::memset(stream, kFillerByte, static_cast<std::size_t>(kStreamLines) * kStreamLineBytes);
  for (int line = 0; line < kStreamLines; ++line) {
    BYTE* out = stream + static_cast<std::size_t>(line) * kStreamLineBytes;
    const LinePixels pixels(frameCopy, line);
    if (mode.ModeFlags & kBlackWhite) {
      ConvertBlackWhiteLine(pixels, mode, out + 1);
    } else {
      ConvertColourLine(pixels, mode, out + 1);
    }
    out[0] = kLineMark;
  }
}

std::vector<BYTE> ConvertFrame(const BYTE* frameCopy, const ModeParameters& mode) {
  std::vector<BYTE> stream(static_cast<std::size_t>(kStreamLines) * kStreamLineBytes);
  ConvertFrame(frameCopy, mode, stream.data());
  return stream;
}

}  // namespace korva
