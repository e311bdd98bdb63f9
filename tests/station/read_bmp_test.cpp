// The previews' BMP reader on well-formed and damaged files.
#include "station/read_bmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace korva {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = (v >> 8) & 0xFF;
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

struct Bmp {
  std::int32_t width = 100, height = 3;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0, imageSize = 0, headerSize = 40, colours = 0;
  std::size_t bitsBytes = 900;  // bytes actually behind the header

  Bytes Build() const {
    const std::size_t headerBlock = (headerSize == 12 ? 12 : 40) + 4 * colours;
    Bytes b(14 + headerBlock + bitsBytes, 0x55);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(14 + headerBlock));
    Put32(b, 14, headerSize);
    if (headerSize == 12) {
      Put16(b, 18, static_cast<std::uint32_t>(width));
      Put16(b, 20, static_cast<std::uint32_t>(height));
      Put16(b, 22, 1);
      Put16(b, 24, bitCount);
    } else {
      Put32(b, 18, static_cast<std::uint32_t>(width));
      Put32(b, 22, static_cast<std::uint32_t>(height));
      Put16(b, 26, 1);
      Put16(b, 28, bitCount);
      Put32(b, 30, compression);
      Put32(b, 34, imageSize);
      Put32(b, 46, colours);
    }
    return b;
  }
};

struct Result {
  const char* message;
  std::size_t header, bits;
};

Result Read(const Bytes& bytes) {
  Bytes copy = bytes;
  std::FILE* file = fmemopen(copy.empty() ? nullptr : copy.data(), copy.size(), "rb");
  if (copy.empty()) file = fmemopen(nullptr, 1, "w+b");  // an empty file
  BmpPicture picture;
  picture.header.assign(7, 0);  // what an earlier read left goes first
  const char* message = ReadBmp(file, picture);
  std::fclose(file);
  return {message, picture.header.size(), picture.bits.size()};
}

TEST(ReadBmpTest, HeaderBlockAndBitsOfGoodFiles) {
  Bmp zeroSize;  // image size 0: height x 300 bytes for 100 pixels of 24 bits
  Bmp given;
  given.bitCount = 8;
  given.colours = 256;
  given.imageSize = 312;
  given.bitsBytes = 312;
  Bmp topDown;
  topDown.height = -3;
  Bmp core;
  core.headerSize = 12;
  Bmp rle;
  rle.bitCount = 8;
  rle.compression = 1;
  rle.colours = 2;
  rle.imageSize = 10;
  rle.bitsBytes = 10;
  Bmp shortSize;  // an uncompressed image size below the rows: the rows are read
  shortSize.imageSize = 20;
  const struct {
    const char* what;
    Bmp bmp;
    std::size_t header, bits;
  } cases[] = {
      {"image size 0", zeroSize, 40, 900},
      {"image size given", given, 40 + 1024, 312},
      {"top down", topDown, 40, 900},
      {"12-byte header", core, 12, 900},
      {"RLE", rle, 48, 10},
      {"image size below the rows", shortSize, 40, 900},
  };
  for (const auto& c : cases) {
    const Result r = Read(c.bmp.Build());
    EXPECT_EQ(r.message, nullptr) << c.what << ": " << r.message;
    EXPECT_EQ(r.header, c.header) << c.what;
    EXPECT_EQ(r.bits, c.bits) << c.what;
  }
}

TEST(ReadBmpTest, DamagedFilesGiveTheirMessageAndNoPicture) {
  const Bytes good = Bmp{}.Build();
  auto with = [&](const std::function<void(Bytes&)>& change) {
    Bytes b = good;
    change(b);
    return b;
  };
  Bmp truncated;
  truncated.bitsBytes = 899;
  Bmp wide;
  wide.width = 70000;
  Bmp noWidth;
  noWidth.width = 0;
  Bmp noHeight;
  noHeight.height = 0;
  Bmp twoBits;
  twoBits.bitCount = 2;
  Bmp longHeader;  // claims a 124-byte header in a 40-byte block
  longHeader.headerSize = 124;
  Bmp oddHeader;
  oddHeader.headerSize = 16;
  Bmp hugeImage;
  hugeImage.compression = 1;
  hugeImage.bitCount = 8;
  hugeImage.imageSize = 0xFFFFFFF0u;
  const struct {
    const char* what;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"empty file", {}, "read error 1"},
      {"13 bytes", Bytes(good.begin(), good.begin() + 13), "read error 1"},
      {"JPEG", with([](Bytes& b) { b[0] = 0xFF, b[1] = 0xD8; }), "Invalid bitmap file"},
      {"bit offset 0", with([](Bytes& b) { Put32(b, 10, 0); }), "Invalid bitmap file"},
      {"bit offset 13", with([](Bytes& b) { Put32(b, 10, 13); }), "Invalid bitmap file"},
      {"bit offset 17", with([](Bytes& b) { Put32(b, 10, 17); }), "Invalid bitmap file"},
      {"header beyond the file", with([](Bytes& b) { Put32(b, 10, 0x7FFFFFFF); }), "Read error 1"},
      {"header up to the end", with([](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size())); }),
       "Read error 1"},
      {"bits cut short", truncated.Build(), "Read error 1"},
      {"image size beyond the file", hugeImage.Build(), "Read error 1"},
      {"70000 pixels wide", wide.Build(), "Invalid bitmap file"},
      {"width 0", noWidth.Build(), "Invalid bitmap file"},
      {"height 0", noHeight.Build(), "Invalid bitmap file"},
      {"2 bits", twoBits.Build(), "Invalid bitmap file"},
      {"header longer than its block", longHeader.Build(), "Invalid bitmap file"},
      {"16-byte header", oddHeader.Build(), "Invalid bitmap file"},
  };
  for (const auto& c : cases) {
    const Result r = Read(c.bytes);
    ASSERT_NE(r.message, nullptr) << c.what;
    EXPECT_STREQ(r.message, c.message) << c.what;
    EXPECT_EQ(r.header + r.bits, 0u) << c.what;
  }
}

}  // namespace
}  // namespace korva
