#include "picture/picture.h"

#include <bit>
#include <cstring>
#include <ostream>

#include "picture/program_message.h"
#include "platform/translation.h"

static_assert(std::endian::native == std::endian::little, "the frame is written as it lies in memory");

namespace {

std::unique_ptr<BYTE[]> NewGreyBlock() {
  auto block = std::make_unique<BYTE[]>(korva::kPixelBlockBytes);  // zeroed: the slack stays 0
  std::memset(block.get(), korva::kFrameFill, korva::kFrameBytes);
  return block;
}

}  // namespace

CPicture::CPicture()
    : header_(std::make_unique<BITMAPINFOHEADER>(BITMAPINFOHEADER{
          .biSize = sizeof(BITMAPINFOHEADER),
          .biWidth = korva::kFrameWidth,
          .biHeight = korva::kFrameHeight,
          .biPlanes = 1,
          .biBitCount = 24,
          .biCompression = BI_RGB,
          .biSizeImage = korva::kFrameBytes,
          .biXPelsPerMeter = 0,
          .biYPelsPerMeter = 0,
          .biClrUsed = 0,
          .biClrImportant = 0})),
      pixels_(NewGreyBlock()) {}

CPicture::~CPicture() = default;

BOOL CPicture::CanClose(bool sendRunning, bool receiveRunning) const {
  if (busy == 0) return TRUE;
  if (sendRunning) {
    korva::ShowProgramMessage(KORVA_TR_NOOP("Message", " Dieses Fenster wird gesendet"));
  } else if (receiveRunning) {
    korva::ShowProgramMessage(KORVA_TR_NOOP("Message", " In dieses Fenster wird empfangen"));
  }
  return FALSE;
}

BOOL CPicture::WriteAsBMP(std::ostream& out) const {
  const BITMAPFILEHEADER file{.bfType = 0x4D42,  // "BM"
                              .bfSize = korva::kFrameFileBytes,
                              .bfReserved1 = 0,
                              .bfReserved2 = 0,
                              .bfOffBits = korva::kFrameFileBytes - korva::kFrameBytes};
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(header_.get()), sizeof(BITMAPINFOHEADER));
  out.write(reinterpret_cast<const char*>(pixels_.get()), DataSize());
  out.flush();
  if (!out) {
    korva::ShowProgramMessage("write error");
    return FALSE;
  }
  return TRUE;
}

BYTE* CPicture::CreateRollingFrame() {
  auto block = NewGreyBlock();
  const auto lock = LockFrame();
  rollingPixels_ = std::move(block);
  rollingLine = 0;
  return rollingPixels_.get();
}

void CPicture::DiscardRollingFrame() {
  std::unique_ptr<BYTE[]> gone;
  const auto lock = LockFrame();
  gone.swap(rollingPixels_);
}

void CPicture::StoreLine(int line, const BYTE* lineBuffer) {
  const auto lock = LockFrame();
  const int row = korva::kFrameHeight - 1 - line;
  if (row >= 0 && row < korva::kFrameHeight) {
    std::memcpy(pixels_.get() + row * korva::kFrameRowBytes, lineBuffer, korva::kFrameRowBytes);
  }
  const int rolling = rollingLine;
  if (rollingPixels_) {
    const int rollingRow = korva::kFrameHeight - 1 - rolling;
    std::memcpy(rollingPixels_.get() + rollingRow * korva::kFrameRowBytes, lineBuffer, korva::kFrameRowBytes);
  }
  rollingLine = (rolling + 1) % korva::kFrameHeight;
}
