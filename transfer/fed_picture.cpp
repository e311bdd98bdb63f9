#include "transfer/fed_picture.h"

#include <algorithm>

#include "picture/frame.h"
#include "sstv/mode_timing.h"

namespace korva {

bool FedPicture::Fits(int mode, int width, int height) {
  if (mode < 0 || mode >= sstv::kAllModeCount) return false;
  const sstv::ModeTiming& timing = sstv::TimingOf(mode);
  return width == timing.width && height == timing.height;
}

bool FedPicture::Start(int mode, int width, int height) {
  Reset();
  if (!Fits(mode, width, height)) return false;
  mode_ = mode;
  picture_ = sstv::Image(width, height);
  std::fill(picture_.bgr.begin(), picture_.bgr.end(), kFrameFill);
  return true;
}

void FedPicture::Reset() {
  mode_ = -1;
  picture_ = {};
  arrived_ = 0;
  next_row_ = 0;
}

void FedPicture::Put(int first, int count, int width, std::span<const BYTE> bgr) {
  if (!active() || width != picture_.width || first < 0 || count < 1 || count > picture_.height - first ||
      bgr.size() != static_cast<std::size_t>(count) * static_cast<std::size_t>(width) * 3) {
    return;
  }
  std::copy(bgr.begin(), bgr.end(), picture_.Row(first));
  arrived_ = std::max(arrived_, first + count);
}

bool FedPicture::NextFrameRow(BYTE* row) {
  if (!active() || next_row_ >= kFrameHeight ||
      sstv::LastSourceRow(picture_.height, kFrameHeight, next_row_) >= arrived_) {
    return false;
  }
  sstv::ScaleRows(sstv::PixelView::Of(picture_), kFrameWidth, kFrameHeight, next_row_++, 1, row);
  return true;
}

}  // namespace korva
