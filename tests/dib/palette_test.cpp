#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using PaletteTest = DibTest;

std::vector<PALETTEENTRY> EntriesOf(HPALETTE palette) {
  std::vector<PALETTEENTRY> entries(GetPaletteEntries(palette, 0, 0, nullptr));
  GetPaletteEntries(palette, 0, UINT(entries.size()), entries.data());
  return entries;
}

TEST_F(PaletteTest, TakesTheColourTable) {
  GlobalHandle dib(TestDib(1, 1, 8).colours({{1, 2, 3, 9}, {4, 5, 6, 9}, {7, 8, 9, 9}}).pixels({0, 0, 0, 0}).make());
  HPALETTE palette = CreateDIBPalette(dib.get());
  ASSERT_NE(palette, nullptr);
  const auto entries = EntriesOf(palette);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].peRed, 6);
  EXPECT_EQ(entries[1].peGreen, 5);
  EXPECT_EQ(entries[1].peBlue, 4);
  EXPECT_EQ(entries[1].peFlags, 0);
  DeleteObject(palette);
  EXPECT_EQ(LiveGlobalBlocks(), blocks_at_start_ + 1) << "the temporary block is freed";
}

TEST_F(PaletteTest, TrueColourGetsTheFixedPalette) {
  GlobalHandle dib(TestDib(1, 1, 24).pixels({0, 0, 0, 0}).make());
  HPALETTE palette = CreateDIBPalette(dib.get());
  ASSERT_NE(palette, nullptr);
  const auto entries = EntriesOf(palette);
  ASSERT_EQ(entries.size(), 256u);
  EXPECT_EQ((std::vector<int>{entries[9].peRed, entries[9].peGreen, entries[9].peBlue}),
            (std::vector<int>{32, 32, 0}));
  EXPECT_EQ((std::vector<int>{entries[255].peRed, entries[255].peGreen, entries[255].peBlue}),
            (std::vector<int>{224, 224, 192}));
  DeleteObject(palette);
}

TEST_F(PaletteTest, Refusals) {
  GlobalHandle os2(TestDib(1, 1, 24).headerSize(12).make());
  GlobalHandle lying(TestDib(1, 1, 8).clrUsed(5000).make());
  EXPECT_EQ(CreateDIBPalette(nullptr), nullptr);
  EXPECT_EQ(CreateDIBPalette(os2.get()), nullptr);
  EXPECT_EQ(CreateDIBPalette(lying.get()), nullptr);
  EXPECT_EQ(messages(), (std::vector<std::string>{"CreateDIBPalette: Keine DIB vorhanden!",
                                                  "CreateDIBPalette: Keine Unterstützung von OS/2 DIBs!",
                                                  "CreateDIBPalette: Zu wenig Speicher vorhanden!"}));
}

}  // namespace
}  // namespace korva::test
