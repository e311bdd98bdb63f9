#include "tools/converter/picture_files.h"

#include <cstring>

#include "korva/dib.h"
#include "platform/global_memory.h"

namespace korva::sim {

namespace {

HDIB WidenTo24(HDIB dib) {
  switch (GetDIBBitPerPixel(dib)) {
    case 1: return DIB1To24(dib);
    case 4: return DIB4To24(dib);
    case 8: return DIB8To24(dib);
    case 16: return DIB16To24(dib);
    case 32: return DIB32To24(dib);
    default: return nullptr;
  }
}

}  // namespace

bool ReadPicture(const std::string& path, Frame& frame, std::string& error) {
  GlobalHandle read(ReadDIB(path.c_str()));
  if (!read.get()) {
    error = "cannot read " + path + " as a BMP file";
    return false;
  }
  GlobalHandle widened;
  HDIB dib = read.get();
  if (GetDIBBitPerPixel(dib) != 24) {
    widened.reset(WidenTo24(dib));
    dib = widened.get();
  }
  if (!dib || GetDIBBitPerPixel(dib) != 24) {
    error = path + ": cannot be made a 24-bit picture";
    return false;
  }
  const LONG height = GetDIBHeight(dib);
  if (GetDIBWidth(dib) != kFrameWidth || (height != kFrameHeight && height != -kFrameHeight)) {
    error = path + ": the picture must be 340 x 256 pixels";
    return false;
  }
  GlobalLockGuard lock(dib);
  const BYTE* bits = GetDIBBits(lock.get());
  const std::size_t needed = sizeof(BITMAPINFOHEADER) + frame.bytes.size();
  if (!bits || GlobalSize(dib) < needed) {
    error = path + ": the picture data is incomplete";
    return false;
  }
  for (int row = 0; row < kFrameHeight; ++row) {
    // Top-down files (negative height) keep their first row at the top.
    const int source = height > 0 ? row : kFrameHeight - 1 - row;
    std::memcpy(frame.bytes.data() + row * kFrameRowBytes, bits + source * kFrameRowBytes, kFrameRowBytes);
  }
  return true;
}

bool WritePicture(const std::string& path, const Frame& frame) {
  GlobalHandle out(GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + frame.bytes.size()));
  if (!out.get()) return false;
  {
    GlobalLockGuard<BITMAPINFOHEADER> lock(out.get());
    BITMAPINFOHEADER* header = lock.get();
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = kFrameWidth;
    header->biHeight = kFrameHeight;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(frame.bytes.size());
    std::memcpy(reinterpret_cast<BYTE*>(header + 1), frame.bytes.data(), frame.bytes.size());
  }
  return WriteDIB(path.c_str(), out.get()) != 0;
}

}  // namespace korva::sim
