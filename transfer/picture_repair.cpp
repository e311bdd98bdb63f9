#include "transfer/picture_repair.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "converter/process_values.h"
#include "picture/picture.h"

namespace korva {

bool RepairFromRollingFrame(CPicture& picture) {
  const auto lock = picture.LockFrame();
  const BYTE* rolling = picture.RollingPixels();
  if (rolling == nullptr) return false;
  std::memcpy(picture.Pixels(), rolling, kFrameBytes);
  RxLine = picture.rollingLine.load();
  return true;
}

int PictureLineAt(int y, float displayScale) {
  constexpr int kLast = kFrameHeight - 1;
  if (!(displayScale > 0.0f)) return kLast;
  const float line = static_cast<float>(y) / displayScale;
  if (!(line < static_cast<float>(kLast))) return kLast;
  return std::max(0, static_cast<int>(line));
}

void RotatePicture(CPicture& picture, int k) {
  k = std::clamp(k, 0, kFrameHeight - 1);
  {
    const auto lock = picture.LockFrame();
    auto old = std::make_unique<BYTE[]>(kPixelBlockBytes);
    BYTE* frame = picture.Pixels();
    std::memcpy(old.get(), frame, kFrameBytes);
    // Row 0 is the bottom line: it takes picture line k (row 255 - k), and
    // the rows above take the rows that followed it, round from 255 to 0.
    for (int row = 0; row < kFrameHeight; ++row) {
      const int source = (kFrameHeight - 1 - k + row) % kFrameHeight;
      std::memcpy(frame + row * kFrameRowBytes, old.get() + source * kFrameRowBytes, kFrameRowBytes);
    }
  }
  const int rx = RxLine;
  RxLine = rx > k ? rx - k - 1 : rx + (kFrameHeight - 1) - k;
}

}  // namespace korva
