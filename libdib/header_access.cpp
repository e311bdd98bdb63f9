// The header accessors: one field each, read or written under a lock.
#include <cstdlib>

#include "korva/dib.h"
#include "libdib/dib_layout.h"
#include "libdib/report.h"

using korva::dib::LockedDib;
using korva::dib::Report;

namespace {

// Runs `use` on the locked header, or shows `no_dib` and answers 0.
template <typename Use>
auto WithHeader(HDIB dib, const char* no_dib, Use use) -> decltype(use(std::declval<BITMAPINFOHEADER&>())) {
  LockedDib locked(dib);
  if (!locked.hasHeader()) {
    Report(no_dib);
    return 0;
  }
  return use(locked.header());
}

}  // namespace

extern "C" {

LONG GetDIBWidth(HDIB dib) {
  return WithHeader(dib, "GetDIBWidth: Keine DIB vorhanden!", [](BITMAPINFOHEADER& h) { return h.biWidth; });
}

LONG GetDIBHeight(HDIB dib) {
  // The magnitude of the most negative height does not fit a LONG; it reads as 0.
  return WithHeader(dib, "GetDIBHeight: Keine DIB vorhanden!", [](BITMAPINFOHEADER& h) {
    return h.biHeight == INT32_MIN ? LONG{0} : LONG(std::abs(h.biHeight));
  });
}

UINT GetDIBBitPerPixel(HDIB dib) {
  return WithHeader(dib, "GetDIBBitPerPixel: Keine DIB vorhanden!",
                    [](BITMAPINFOHEADER& h) { return UINT(h.biBitCount); });
}

LONG GetDIBXPelsPerMeter(HDIB dib) {
  return WithHeader(dib, "GetDIBXPelsPerMeter: Keine DIB vorhanden!",
                    [](BITMAPINFOHEADER& h) { return h.biXPelsPerMeter; });
}

LONG GetDIBYPelsPerMeter(HDIB dib) {
  return WithHeader(dib, "GetDIBYPelsPerMeter: Keine DIB vorhanden!",
                    [](BITMAPINFOHEADER& h) { return h.biYPelsPerMeter; });
}

BOOL SetDIBXPelsPerMeter(HDIB dib, LONG value) {
  return WithHeader(dib, "SetDIBXPelsPerMeter: Keine DIB vorhanden!", [value](BITMAPINFOHEADER& h) {
    h.biXPelsPerMeter = value;
    return TRUE;
  });
}

BOOL SetDIBYPelsPerMeter(HDIB dib, LONG value) {
  return WithHeader(dib, "SetDIBYPelsPerMeter: Keine DIB vorhanden!", [value](BITMAPINFOHEADER& h) {
    h.biYPelsPerMeter = value;
    return TRUE;
  });
}

DWORD GetColorsInPalette(const void* header) {
  return header == nullptr ? 0 : korva::dib::ColourCount(*static_cast<const BITMAPINFOHEADER*>(header));
}

BYTE* GetDIBBits(void* header) {
  if (header == nullptr) return nullptr;
  const auto& h = *static_cast<const BITMAPINFOHEADER*>(header);
  const std::uint64_t offset = korva::dib::kHeaderSize + 4 * std::uint64_t(korva::dib::ColourCount(h)) +
                               (h.biCompression == BI_BITFIELDS ? korva::dib::kMaskBytes : 0);
  // Computed on the address's value: for a lying header the result lies
  // outside the block, and only its reader may decide not to follow it.
  return reinterpret_cast<BYTE*>(reinterpret_cast<std::uintptr_t>(header) + offset);
}

}  // extern "C"
