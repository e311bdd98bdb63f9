// Version, copies, and the two functions that take a locked header.
#include "platform/scripted_dialogs.h"
#include "tests/dib/dib_fixture.h"

namespace korva::test {
namespace {

using LibraryTest = DibTest;

TEST_F(LibraryTest, VersionIsTwoPointZero) {
  EXPECT_EQ(DIBGetVersion(), 0x0200);
  EXPECT_EQ(WEP(0), 1);
}

TEST_F(LibraryTest, VersionDialogFillsItsTwoControls) {
  const DialogTemplate dialog{7, "Version", 0, 0, 100, 50, "MS Sans Serif", 8,
                              {{101, ControlKind::Static, "", 0, 0, 10, 10}, {102, ControlKind::Static, "", 0, 20, 10, 10},
                               {IDOK, ControlKind::DefPushButton, "OK", 0, 40, 10, 10}}};
  ScriptedDialogProvider provider([](Dialog& d) {
    EXPECT_EQ(d.send(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED)), FALSE);
    d.end(IDOK);
  });
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, &dialog, nullptr, DlgConversion, 0), IDOK);
  const auto shown = provider.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].texts.at(101), "2.0");
  EXPECT_EQ(shown[0].texts.at(102), "0");
  EXPECT_TRUE(messages().empty());
}

TEST_F(LibraryTest, ColoursInPaletteFollowTheHeader) {
  struct Case {
    WORD bits;
    DWORD clr_used;
    DWORD expected;
  };
  for (const Case& c : {Case{8, 0, 256}, Case{8, 17, 17}, Case{24, 0, 0}, Case{1, 0, 2}, Case{4, 0, 16},
                        Case{16, 0, 0}, Case{32, 3, 3}}) {
    const BITMAPINFOHEADER h{40, 1, 1, 1, c.bits, BI_RGB, 0, 0, 0, c.clr_used, 0};
    EXPECT_EQ(GetColorsInPalette(&h), c.expected) << c.bits << " bits, " << c.clr_used << " used";
  }
  EXPECT_EQ(GetColorsInPalette(nullptr), 0u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(LibraryTest, PixelDataLiesBehindTableAndMasks) {
  BYTE block[40 + 1024 + 12] = {};
  auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block);
  *h = {40, 1, 1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  EXPECT_EQ(GetDIBBits(block), block + 40 + 1024);
  h->biBitCount = 16;
  h->biCompression = BI_BITFIELDS;
  EXPECT_EQ(GetDIBBits(block), block + 40 + 12);
  h->biSize = 12;  // the header size is never read
  EXPECT_EQ(GetDIBBits(block), block + 40 + 12);
  EXPECT_EQ(GetDIBBits(nullptr), nullptr);
}

TEST_F(LibraryTest, CopiesAreByteIdenticalIncludingRoundingBytes) {
  HDIB dib = GlobalAlloc(GHND, 103);
  auto* bytes = static_cast<BYTE*>(GlobalLock(dib));
  for (int i = 0; i < 103; ++i) bytes[i] = BYTE(i * 7 + 1);
  GlobalUnlock(dib);
  GlobalHandle source(dib);
  GlobalHandle copy(CopyDIB(source.get()));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy.get(), source.get());
  EXPECT_EQ(BlockOf(copy.get()), BlockOf(source.get()));
}

TEST_F(LibraryTest, CopyFailures) {
  GlobalHandle source(GlobalAlloc(GHND, 4096));
  EXPECT_EQ(CopyDIB(nullptr), nullptr);
  const std::size_t limit = GlobalAllocLimit();
  SetGlobalAllocLimit(4095);
  EXPECT_EQ(CopyDIB(source.get()), nullptr);
  SetGlobalAllocLimit(limit);
  EXPECT_EQ(messages(), (std::vector<std::string>{"CopyDIB: Keine DIB vorhanden!",
                                                  "CopyDIB: Zu wenig Speicher für DIB vorhanden!"}));
}

}  // namespace
}  // namespace korva::test
