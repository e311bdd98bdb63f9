// The transmit conversion: the whole 340 x 256 frame turned into 256 lines of
// converter samples in a mode's layout, done before the first line is
// written so that line writes follow each other without computation.
#pragma once

#include <cstddef>
#include <vector>

#include "converter/modes.h"
#include "platform/types.h"

namespace korva {

inline constexpr int kStreamLines = 256;
inline constexpr int kStreamLineBytes = 1025;  // mark, up to 1024 samples
// The frame copy: the first 262144 bytes of the picture's pixel block (the
// frame and a little of what lies behind it) in a block of 262500 bytes.
inline constexpr std::size_t kFrameCopyTaken = 262144;
inline constexpr std::size_t kFrameCopyBytes = 262500;

// A transmitted sample: even, and never below 3, so that samples can never
// be taken for a line mark or a command.
inline constexpr BYTE TransmitSample(int value) {
  const int even = value & ~1;
  return static_cast<BYTE>(even < 3 ? 3 : even);
}

// Fills `stream` (kStreamLines x kStreamLineBytes bytes) with the lines of
// `frameCopy` (kFrameCopyBytes bytes): stream line L is picture line L
// (0 = top), byte 0 the line mark 01, then the samples, then filler 0x40.
// Pixel positions run on through the copy past the end of a row, so the
// last samples of a line may come from the line above (for the top line,
// from what lies behind the frame).
void ConvertFrame(const BYTE* frameCopy, const ModeParameters& mode, BYTE* stream);

// The same into a new buffer.
std::vector<BYTE> ConvertFrame(const BYTE* frameCopy, const ModeParameters& mode);

}  // namespace korva
