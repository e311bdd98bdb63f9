// Building DIBs by hand, and a fixture that records message boxes and
// cursor changes and checks that every test frees what it made.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "korva/dib.h"
#include "platform/cursor.h"
#include "platform/message_box.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {

// A DIB made by hand: header fields, then exactly the bytes given for the
// colour table, the masks and the pixels (rows bottom row first, each with
// its padding). biClrUsed is the number of colours and biSizeImage the
// number of pixel bytes unless set otherwise.
class TestDib {
 public:
  TestDib(LONG width, LONG height, WORD bit_count, DWORD compression = BI_RGB);
  TestDib& colours(std::vector<RGBQUAD> colours);
  TestDib& masks(DWORD red, DWORD green, DWORD blue);
  TestDib& pixels(std::vector<BYTE> pixels);
  TestDib& clrUsed(DWORD count);
  TestDib& sizeImage(DWORD bytes);
  TestDib& headerSize(DWORD bytes);
  TestDib& pelsPerMeter(LONG x, LONG y);
  HDIB make() const;

 private:
  BITMAPINFOHEADER header_;
  bool clr_used_set_ = false;
  bool size_image_set_ = false;
  std::vector<RGBQUAD> colours_;
  std::vector<DWORD> masks_;
  std::vector<BYTE> pixels_;
};

BITMAPINFOHEADER HeaderOf(HDIB dib);
std::vector<RGBQUAD> ColoursOf(HDIB dib, std::size_t count);
// The pixel bytes behind table and masks, as GetDIBBits finds them.
std::vector<BYTE> PixelsOf(HDIB dib);
std::vector<BYTE> BlockOf(HDIB dib);

std::uint32_t Stride(LONG width, WORD bit_count);

// Little-endian bytes for hand-made files.
class Bytes {
 public:
  Bytes& u8(unsigned v);
  Bytes& u16(unsigned v);
  Bytes& u32(std::uint32_t v);
  Bytes& raw(const std::vector<BYTE>& bytes);
  Bytes& zeros(std::size_t count);
  const std::vector<BYTE>& get() const { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
};

// A 14-byte file header and a 40-byte information header.
Bytes BmpHeaders(std::uint32_t off_bits, LONG width, LONG height, WORD bit_count, DWORD compression = BI_RGB,
                 DWORD size_image = 0, DWORD clr_used = 0);

class DibTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::vector<std::string> messages() const { return recorder_.texts(); }
  // A path in a directory of this test's own, removed afterwards.
  std::string Path(const std::string& name);

  MessageBoxRecorder recorder_;
  std::vector<CursorShape> cursors_;
  std::size_t blocks_at_start_ = 0;
  std::size_t gdi_at_start_ = 0;
  std::optional<ScratchDir> directory_;
};

}  // namespace korva::test
