#include "tests/dib/dib_fixture.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace korva::test {

std::uint32_t Stride(LONG width, WORD bit_count) { return std::uint32_t((width * bit_count + 31) / 32 * 4); }

TestDib::TestDib(LONG width, LONG height, WORD bit_count, DWORD compression)
    : header_{40, width, height, 1, bit_count, compression, 0, 2953, 2953, 0, 0} {}

TestDib& TestDib::colours(std::vector<RGBQUAD> colours) {
  colours_ = std::move(colours);
  return *this;
}

TestDib& TestDib::masks(DWORD red, DWORD green, DWORD blue) {
  masks_ = {red, green, blue};
  return *this;
}

TestDib& TestDib::pixels(std::vector<BYTE> pixels) {
  pixels_ = std::move(pixels);
  return *this;
}

TestDib& TestDib::clrUsed(DWORD count) {
  header_.biClrUsed = count;
  clr_used_set_ = true;
  return *this;
}

TestDib& TestDib::sizeImage(DWORD bytes) {
  header_.biSizeImage = bytes;
  size_image_set_ = true;
  return *this;
}

TestDib& TestDib::headerSize(DWORD bytes) {
  header_.biSize = bytes;
  return *this;
}

TestDib& TestDib::pelsPerMeter(LONG x, LONG y) {
  header_.biXPelsPerMeter = x;
  header_.biYPelsPerMeter = y;
  return *this;
}

HDIB TestDib::make() const {
  BITMAPINFOHEADER header = header_;
  if (!clr_used_set_) header.biClrUsed = DWORD(colours_.size());
  if (!size_image_set_) header.biSizeImage = DWORD(pixels_.size());
  const std::size_t table = 4 * colours_.size() + 4 * masks_.size();
  HDIB dib = GlobalAlloc(GHND, 40 + table + pixels_.size());
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  std::memcpy(bytes, &header, 40);
  const auto put = [](BYTE* to, const void* from, std::size_t size) {
    if (size != 0) std::memcpy(to, from, size);
  };
  put(bytes + 40, colours_.data(), 4 * colours_.size());
  put(bytes + 40 + 4 * colours_.size(), masks_.data(), 4 * masks_.size());
  put(bytes + 40 + table, pixels_.data(), pixels_.size());
  GlobalUnlock(dib);
  return dib;
}

BITMAPINFOHEADER HeaderOf(HDIB dib) {
  BITMAPINFOHEADER header{};
  std::memcpy(&header, GlobalLock(dib), sizeof header);
  GlobalUnlock(dib);
  return header;
}

std::vector<RGBQUAD> ColoursOf(HDIB dib, std::size_t count) {
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  std::vector<RGBQUAD> colours(count);
  std::memcpy(colours.data(), bytes + 40, 4 * count);
  GlobalUnlock(dib);
  return colours;
}

std::vector<BYTE> PixelsOf(HDIB dib) {
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  BYTE* bits = GetDIBBits(bytes);
  std::vector<BYTE> pixels(bits, bytes + GlobalSize(dib));
  GlobalUnlock(dib);
  return pixels;
}

std::vector<BYTE> BlockOf(HDIB dib) {
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  std::vector<BYTE> block(bytes, bytes + GlobalSize(dib));
  GlobalUnlock(dib);
  return block;
}

Bytes& Bytes::u8(unsigned v) {
  bytes_.push_back(BYTE(v));
  return *this;
}

Bytes& Bytes::u16(unsigned v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }

Bytes& Bytes::u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }

Bytes& Bytes::raw(const std::vector<BYTE>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

Bytes& Bytes::zeros(std::size_t count) {
  bytes_.insert(bytes_.end(), count, 0);
  return *this;
}

Bytes BmpHeaders(std::uint32_t off_bits, LONG width, LONG height, WORD bit_count, DWORD compression,
                 DWORD size_image, DWORD clr_used) {
  Bytes b;
  b.u16(0x4D42).u32(0).u32(0).u32(off_bits);
  b.u32(40).u32(std::uint32_t(width)).u32(std::uint32_t(height)).u16(1).u16(bit_count).u32(compression);
  b.u32(size_image).u32(3780).u32(3780).u32(clr_used).u32(0);
  return b;
}

std::string DibTest::Path(const std::string& name) {
  if (!directory_) directory_.emplace();
  return *directory_ / name;
}

void DibTest::SetUp() {
  blocks_at_start_ = LiveGlobalBlocks();
  gdi_at_start_ = LiveGdiObjects();
  SetCursorHook([this](CursorShape shape) { cursors_.push_back(shape); });
}

void DibTest::TearDown() {
  SetCursorHook({});
  directory_.reset();
  EXPECT_EQ(LiveGlobalBlocks(), blocks_at_start_) << "blocks leaked";
  EXPECT_EQ(LiveGdiObjects(), gdi_at_start_) << "palettes or bitmaps leaked";
}

}  // namespace korva::test
