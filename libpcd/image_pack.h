// Where a Photo CD image pack keeps what this library reads (absolute byte
// offsets in the file), and the shape of the DIB it makes from it.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace korva::pcd {

inline constexpr long kSignatureOffset = 2048;
inline constexpr char kSignature[] = "PCD_IPI";
inline constexpr std::size_t kSignatureLength = sizeof kSignature - 1;

// The 384 x 256 picture: one group per pair of rows, top pair first, each
// holding two luminance rows and then one row of each half-width chrominance.
inline constexpr int kSourceWidth = 384;
inline constexpr int kSourceHeight = 256;
inline constexpr int kChromaWidth = kSourceWidth / 2;
inline constexpr int kGroupCount = kSourceHeight / 2;
inline constexpr long kImageOffset = 47104;
inline constexpr long kGroupBytes = 2 * kSourceWidth + 2 * kChromaWidth;
inline constexpr long kChromaOffsetInGroup = 2 * kSourceWidth;

// Only the two low bits count; codes 1 and 3 make a portrait picture.
inline constexpr long kOrientationOffset = 194635;
inline constexpr int kOrientationMask = 3;

// The orientation byte lies behind the picture, so a file that holds it
// holds every row group too.
static_assert(kImageOffset + kGroupCount * kGroupBytes <= kOrientationOffset);

inline constexpr bool IsPortrait(int code) { return (code & 1) != 0; }
inline constexpr int DibWidth(int code) { return IsPortrait(code) ? kSourceHeight : kSourceWidth; }
inline constexpr int DibHeight(int code) { return IsPortrait(code) ? kSourceWidth : kSourceHeight; }
// 24-bit rows padded to 4 bytes.
inline constexpr int DibStride(int code) { return (DibWidth(code) * 3 + 3) / 4 * 4; }

}  // namespace korva::pcd
