// Test sources whose every pixel names its own position, so a frame pixel
// tells which source pixel the fitter took.
#pragma once

#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "picture/frame.h"
#include "platform/types.h"

namespace korva::test {

// Blue: column bits 0-7; green: column bits 8-11 and row bits 0-3; red: row
// bits 4-11. Rows below 768 never look like the grey fill (0x30, 0x30, 0x30).
inline void EncodePosition(BYTE* pixel, int row, int column) {
  pixel[0] = static_cast<BYTE>(column & 0xFF);
  pixel[1] = static_cast<BYTE>(((column >> 8) & 0x0F) | ((row & 0x0F) << 4));
  pixel[2] = static_cast<BYTE>(row >> 4);
}

inline std::pair<int, int> DecodePosition(const BYTE* pixel) {
  return {(pixel[2] << 4) | (pixel[1] >> 4), pixel[0] | ((pixel[1] & 0x0F) << 8)};
}

// A packed 24-bit DIB (header, then rows bottom up) of coded pixels. A
// negative height stores the rows top down.
inline std::vector<BYTE> CodedDIB(int width, int height, WORD bitCount = 24, DWORD compression = BI_RGB) {
  const int rows = height < 0 ? -height : height;
  const std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
  std::vector<BYTE> dib(sizeof(BITMAPINFOHEADER) + stride * rows);
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bitCount;
  header.biCompression = compression;
  header.biSizeImage = static_cast<DWORD>(stride * rows);
  std::memcpy(dib.data(), &header, sizeof header);
  for (int stored = 0; stored < rows; ++stored) {
    const int row = height < 0 ? rows - 1 - stored : stored;  // bottom-up row number
    BYTE* line = dib.data() + sizeof header + stored * stride;
    for (int column = 0; column < width; ++column) EncodePosition(line + column * 3, row, column);
  }
  return dib;
}

inline const BITMAPINFOHEADER* HeaderOf(const std::vector<BYTE>& dib) {
  return reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
}

inline const BYTE* FramePixel(const BYTE* frame, int row, int column) {
  return frame + row * kFrameRowBytes + column * 3;
}

inline bool IsGrey(const BYTE* pixel) {
  return pixel[0] == kFrameFill && pixel[1] == kFrameFill && pixel[2] == kFrameFill;
}

}  // namespace korva::test
