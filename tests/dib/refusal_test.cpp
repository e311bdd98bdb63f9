// What every transform refuses, with which message, in which order.
#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

struct RefusalCase {
  const char* name;
  HDIB (*transform)(HDIB);
  WORD accepted_bits;
  DWORD accepted_compression;
  const char* no_dib;
  const char* os2;
  WORD wrong_bits;  // 0: any bit count is taken
  const char* wrong_bits_message;
  DWORD wrong_compression;
  const char* wrong_compression_message;  // null: any compression is taken
  const char* no_memory;
};

HDIB Crop(HDIB dib) { return CropDIB(dib, 0, 0, 1, 1); }

const RefusalCase kRefusalCases[] = {
    {"CropDIB", Crop, 8, BI_RGB, "CropDIB: Keine DIB vorhanden!", "CropDIB: Keine Unterstützung für OS/2-Bitmaps!", 0,
     nullptr, BI_RLE8, "CropDIB: Keine Unterstützung für RLE-Bitmaps!", "CropDIB: Zu wenig Speicher für DIB vorhanden!"},
    {"RLEtoDIB", RLEtoDIB, 8, BI_RLE8, "RLEtoDIB: Keine DIB vorhanden!",
     "RLEtoDIB: Keine Unterstützung für OS/2-Bitmaps!", 0, nullptr, BI_RGB, "RLEtoDIB: Es liegt keine RLE-Bitmap vor!",
     "RLEtoDIB: Zu wenig Speicher für DIB vorhanden!"},
    {"GrayDIB16", GrayDIB, 16, BI_RGB, "GrayDIB: Keine DIB vorhanden!", "GrayDIB: Keine Unterstützung für OS/2-Bitmaps!",
     0, nullptr, BI_RLE4, "GrayDIB: Keine Unterstützung für RLE-Bitmaps!",
     "DIB24to8: Zu wenig Speicher für DIB vorhanden!"},
    {"SmallSizeDIB", SmallSizeDIB, 8, BI_RGB, "SmallSizeDIB: Keine DIB vorhanden!",
     "SmallSizeDIB: Keine Unterstützung für OS/2-Bitmaps!", 0, nullptr, BI_RLE8, "SmallSizeDIB: Es liegt eine RLE-DIB vor!",
     "SmallSizeDIB: Zu wenig Speicher für DIB vorhanden!"},
    {"DIB1To4", DIB1To4, 1, BI_RGB, "DIB1To4: Keine DIB vorhanden!", "DIB1To4: Keine Unterstützung für OS/2-Bitmaps!", 4,
     "DIB1To4: Es liegt keine 1-Bit-DIB vor!", 0, nullptr, "DIB1To4: Zu wenig Speicher für DIB vorhanden!"},
    {"DIB4To8", DIB4To8, 4, BI_RGB, "DIB4To8: Keine DIB vorhanden!", "DIB4To8: Keine Unterstützung für OS/2-Bitmaps!", 8,
     "DIB4To8: Es liegt keine 4-Bit-DIB vor!", BI_RLE4, "DIB4to8: Es liegt eine RLE-DIB vor!",
     "DIB4To8: Zu wenig Speicher für DIB vorhanden!"},
    {"DIB8To24", DIB8To24, 8, BI_RGB, "DIB8To24: Keine DIB vorhanden!", "DIB8To24: Keine Unterstützung für OS/2-Bitmaps!",
     4, "DIB8To24: Es liegt keine 8-Bit-DIB vor!", BI_RLE8, "DIB8To24: Es liegt eine RLE-DIB vor!",
     "DIB8To24: Zu wenig Speicher für DIB vorhanden!"},
    {"DIB16To24", DIB16To24, 16, BI_BITFIELDS, "DIB16To24: Keine DIB vorhanden!",
     "DIB16To24: Keine Unterstützung für OS/2-Bitmaps!", 32, "DIB16To24: Es liegt keine 16-Bit-DIB vor!", BI_RLE4,
     "DIB16To24: Es liegt eine RLE-DIB vor!", "DIB16To24: Zu wenig Speicher für DIB vorhanden!"},
    {"DIB32To24", DIB32To24, 32, BI_RGB, "DIB32To24: Keine DIB vorhanden!",
     "DIB32To24: Keine Unterstützung für OS/2-Bitmaps!", 16, "DIB32To24: Es liegt keine 32-Bit-DIB vor!", BI_RLE8,
     "DIB32To24: Es liegt eine RLE-DIB vor!", "DIB32To24: Zu wenig Speicher für DIB vorhanden!"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusalTest : public DibTest, public ::testing::WithParamInterface<RefusalCase> {
 protected:
  // A 2 x 2 DIB with whole pixel data and a colour table where one belongs.
  static HDIB Dib(WORD bits, DWORD compression, DWORD header_size = 40) {
    TestDib dib(2, 2, bits, compression);
    if (bits <= 8) dib.colours(std::vector<RGBQUAD>(std::size_t{1} << bits));
    if (compression == BI_BITFIELDS) dib.masks(0xF800, 0x07E0, 0x001F);
    return dib.pixels(std::vector<BYTE>(2 * Stride(2, bits))).headerSize(header_size).make();
  }

  void ExpectRefused(HDIB dib, const char* message) {
    recorder_.clear();
    const auto before = BlockOf(dib);
    EXPECT_EQ(GetParam().transform(dib), nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{message});
    EXPECT_EQ(BlockOf(dib), before) << "the source stays untouched";
  }
};

TEST_P(RefusalTest, AcceptsItsOwnKind) {
  GlobalHandle dib(Dib(GetParam().accepted_bits, GetParam().accepted_compression));
  GlobalHandle result(GetParam().transform(dib.get()));
  EXPECT_TRUE(result);
  EXPECT_TRUE(messages().empty()) << messages().front();
}

TEST_P(RefusalTest, RefusesInOrderNullHeaderSizeBitCountCompression) {
  const RefusalCase& c = GetParam();
  EXPECT_EQ(c.transform(nullptr), nullptr);
  EXPECT_EQ(messages(), std::vector<std::string>{c.no_dib});

  GlobalHandle tiny(GlobalAlloc(GHND, 39));
  ExpectRefused(tiny.get(), c.no_dib);

  const WORD bits = c.wrong_bits != 0 ? c.wrong_bits : c.accepted_bits;
  const DWORD compression = c.wrong_compression_message ? c.wrong_compression : c.accepted_compression;
  GlobalHandle os2(Dib(bits, compression, 12));
  ExpectRefused(os2.get(), c.os2);

  if (c.wrong_bits_message != nullptr) {
    GlobalHandle wrong_bits(Dib(c.wrong_bits, compression));
    ExpectRefused(wrong_bits.get(), c.wrong_bits_message);
  }
  if (c.wrong_compression_message != nullptr) {
    GlobalHandle wrong_compression(Dib(c.accepted_bits, c.wrong_compression));
    ExpectRefused(wrong_compression.get(), c.wrong_compression_message);
  }
}

TEST_P(RefusalTest, HeadersPromisingMoreThanTheirBlockAskForTooMuchMemory) {
  const RefusalCase& c = GetParam();
  // Full-size headers over too little data, a negative width, a table of
  // four billion entries.
  const std::size_t colours = c.accepted_bits <= 8 ? std::size_t{1} << c.accepted_bits : 0;
  GlobalHandle short_block(TestDib(4000, 3000, c.accepted_bits, c.accepted_compression)
                               .colours(std::vector<RGBQUAD>(colours))
                               .pixels(std::vector<BYTE>(64))
                               .make());
  GlobalHandle negative_width(TestDib(-5, 2, c.accepted_bits, c.accepted_compression).make());
  GlobalHandle huge_table(
      TestDib(2, 2, c.accepted_bits, c.accepted_compression).clrUsed(0xFFFFFFFF).pixels(std::vector<BYTE>(64)).make());
  for (HDIB dib : {negative_width.get(), huge_table.get()}) ExpectRefused(dib, c.no_memory);
  if (c.accepted_compression == BI_RLE8) {
    recorder_.clear();
    GlobalHandle result(c.transform(short_block.get()));  // the stream is cut at its block instead
    EXPECT_TRUE(result);
    EXPECT_TRUE(messages().empty());
  } else {
    ExpectRefused(short_block.get(), c.no_memory);
  }
}

TEST_P(RefusalTest, ResultsThatCannotBeAllocatedAreReported) {
  const std::size_t limit = GlobalAllocLimit();
  GlobalHandle dib(Dib(GetParam().accepted_bits, GetParam().accepted_compression));
  SetGlobalAllocLimit(40);
  ExpectRefused(dib.get(), GetParam().no_memory);
  SetGlobalAllocLimit(limit);
}

TEST_P(RefusalTest, RowsWithoutBytesAreNotWalked) {
  const RefusalCase& c = GetParam();
  const std::size_t colours = c.accepted_bits <= 8 ? std::size_t{1} << c.accepted_bits : 0;
  TestDib dib(0, 0x7FFFFFFF, c.accepted_bits, c.accepted_compression);
  if (c.accepted_compression == BI_BITFIELDS) dib.masks(0xF800, 0x07E0, 0x001F);
  GlobalHandle empty(dib.colours(std::vector<RGBQUAD>(colours)).make());
  GlobalHandle result(c.transform(empty.get()));
  EXPECT_TRUE(result);
  EXPECT_TRUE(messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Transforms, RefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return info.param.name; });

using ChainRefusalTest = DibTest;

TEST_F(ChainRefusalTest, ChainsNameThemselvesForNullAndTheirStagesOtherwise) {
  EXPECT_EQ(DIB1To8(nullptr), nullptr);
  EXPECT_EQ(DIB1To24(nullptr), nullptr);
  EXPECT_EQ(DIB4To24(nullptr), nullptr);
  GlobalHandle eight(TestDib(2, 2, 8).pixels(std::vector<BYTE>(8)).make());
  EXPECT_EQ(DIB1To24(eight.get()), nullptr);
  EXPECT_EQ(DIB4To24(eight.get()), nullptr);
  EXPECT_EQ(messages(), (std::vector<std::string>{"DIB1To8: Keine DIB vorhanden!", "DIB1To24: Keine DIB vorhanden!",
                                                  "DIB4To24: Keine DIB vorhanden!",
                                                  "DIB1To4: Es liegt keine 1-Bit-DIB vor!",
                                                  "DIB4To8: Es liegt keine 4-Bit-DIB vor!"}));
}

TEST_F(ChainRefusalTest, AFailingLaterStageFreesTheEarlierResult) {
  // A 1-bit DIB whose 4-bit stage fits the limit but whose 8-bit stage does not.
  GlobalHandle one(TestDib(64, 64, 1).colours({{0, 0, 0, 0}, {255, 255, 255, 0}}).pixels(std::vector<BYTE>(512)).make());
  const std::size_t limit = GlobalAllocLimit();
  SetGlobalAllocLimit(40 + 64 + 32 * 64);
  EXPECT_EQ(DIB1To24(one.get()), nullptr);
  SetGlobalAllocLimit(limit);
  EXPECT_EQ(messages(), std::vector<std::string>{"DIB4To8: Zu wenig Speicher für DIB vorhanden!"});
}

}  // namespace
}  // namespace korva::test
