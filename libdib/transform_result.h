// Pieces that the transforms share when they fill in their results.
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>

#include "libdib/dib_layout.h"
#include "libdib/report.h"

namespace korva::dib {

struct Result {
  HDIB dib;
  Layout layout;
};

// A new DIB as NewDib makes it, with its layout; nothing after the memory
// message of the transform.
inline std::optional<Result> NewResult(std::uint64_t width, std::uint64_t height, WORD bit_count,
                                       DWORD compression, std::uint64_t colours, const char* no_memory,
                                       std::uint64_t slack = 0) {
  HDIB dib = NewDib(width, height, bit_count, compression, colours, slack);
  if (dib == nullptr) {
    Report(no_memory);
    return std::nullopt;
  }
  LockedDib locked(dib);
  return Result{dib, *LayoutOf(locked.header())};
}

inline void CopyColourTable(const LockedDib& from, const LockedDib& to, std::uint64_t entries) {
  std::memcpy(to.colours(), from.colours(), std::size_t(4 * entries));
}

inline void CopyResolutions(const LockedDib& from, const LockedDib& to) {
  to.header().biXPelsPerMeter = from.header().biXPelsPerMeter;
  to.header().biYPelsPerMeter = from.header().biYPelsPerMeter;
}

// The three masks of a bit-field source, behind the result's colour table.
inline void CopyMasks(const LockedDib& from, const Layout& from_layout, const LockedDib& to,
                      const Layout& to_layout) {
  std::memcpy(to.data() + to_layout.bits_offset - kMaskBytes, from.data() + from_layout.bits_offset - kMaskBytes,
              kMaskBytes);
}

inline BYTE* Row(const LockedDib& dib, const Layout& layout, std::uint64_t row) {
  return dib.data() + layout.bits_offset + row * layout.stride;
}

}  // namespace korva::dib
