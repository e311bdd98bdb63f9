// Against the PCX readers and writers of netpbm and ImageMagick: their files
// decode to the pixels they see in them, and they see ours as we wrote them.
//
// ImageMagick reads every monochrome PCX file with index 0 white and 1
// black, whatever colours the file's table gives them; netpbm follows the
// table, as we do. For 1-bit files ImageMagick is therefore held to that
// fixed reading instead. pcxtoppm reads RLE data only ("unknown encoding
// scheme: 0"), so our uncompressed files go to ImageMagick alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korva/pcx.h"
#include "pcx_test_support.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tests/support/needs_tool.h"

namespace {

using namespace pcx_test;
using korva::GlobalHandle;

constexpr int kWidth = 61;  // odd, and not a whole number of bytes at 1 or 4 bits
constexpr int kHeight = 37;

// Colour of pixel (x, y) out of a table of n colours: runs along the left
// half, a busier pattern on the right.
int PatternIndex(int x, int y, int n) { return (x < kWidth / 2 ? y / 3 : x * 7 + y * 3) % n; }

std::array<BYTE, 3> TableColor(int i, int n) {
  if (n == 2) return i ? std::array<BYTE, 3>{0, 0, 0} : std::array<BYTE, 3>{255, 255, 255};
  return {static_cast<BYTE>(i * 255 / (n - 1)), static_cast<BYTE>(255 - i * 11), static_cast<BYTE>((i * 37) & 0xFF)};
}

// The test picture with n colours (0: full colour).
Rgb Picture(int n) {
  Rgb p{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (n == 0) {
        p.pixels.insert(p.pixels.end(), {static_cast<BYTE>(x * 4), static_cast<BYTE>(y < 10 ? 200 : y * 7),
                                         static_cast<BYTE>((x * y) & 0xFF)});
      } else {
        const auto c = TableColor(PatternIndex(x, y, n), n);
        p.pixels.insert(p.pixels.end(), c.begin(), c.end());
      }
    }
  }
  return p;
}

// The two-colour test picture as a PBM file (1 is black).
Bytes Pbm() {
  const std::string head = "P4\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n";
  Bytes out(head.begin(), head.end());
  const int row = (kWidth + 7) / 8;
  for (int y = 0; y < kHeight; ++y) {
    Bytes line(row, 0);
    for (int x = 0; x < kWidth; ++x) {
      if (PatternIndex(x, y, 2)) line[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    }
    out.insert(out.end(), line.begin(), line.end());
  }
  return out;
}

// As ImageMagick reads a monochrome file: index 0 white, 1 black.
Rgb FixedMonochrome(HDIB dib) {
  Rgb p{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const BYTE v = DibIndex(dib, x, y) ? 0 : 255;
      p.pixels.insert(p.pixels.end(), {v, v, v});
    }
  }
  return p;
}

class PcxPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    KORVA_NEEDS_TOOL(HaveProgram("pcxtoppm") && HaveProgram("ppmtopcx") && HaveProgram("convert"),
                     "netpbm or ImageMagick");
  }

  // What netpbm and ImageMagick see in a PCX file.
  Rgb Netpbm(const std::filesystem::path& pcx) {
    bool ok = false;
    const Bytes ppm = RunCommand("pcxtoppm '" + pcx.string() + "' 2>/dev/null", &ok);
    EXPECT_TRUE(ok) << "pcxtoppm failed";
    return ok ? PnmPixels(ppm) : Rgb{};
  }
  Rgb ImageMagick(const std::filesystem::path& pcx) {
    bool ok = false;
    const Bytes ppm = RunCommand("convert '" + pcx.string() + "' -depth 8 ppm:- 2>/dev/null", &ok);
    EXPECT_TRUE(ok) << "convert failed";
    return ok ? PnmPixels(ppm) : Rgb{};
  }

  TempDir dir_;
  korva::MessageBoxRecorder boxes_;
};

TEST_F(PcxPeers, TheirFilesDecodeAsTheySeeThem) {
  WriteBytes(dir_.path() / "full.ppm", PpmBytes(Picture(0)));
  WriteBytes(dir_.path() / "256.ppm", PpmBytes(Picture(200)));
  WriteBytes(dir_.path() / "16.ppm", PpmBytes(Picture(16)));
  WriteBytes(dir_.path() / "2.pbm", Pbm());

  struct Case {
    const char* name;
    std::string command;  // run in the directory, writes out.pcx
    int bit_count;
  };
  const Case cases[] = {
      {"netpbm 1 bit", "ppmtopcx 2.pbm > out.pcx", 1},
      {"netpbm 16 colours in 4 planes", "ppmtopcx -planes 4 16.ppm > out.pcx", 4},
      {"netpbm 8 bits", "ppmtopcx -8bit 256.ppm > out.pcx", 8},
      {"netpbm 24 bits", "ppmtopcx -24bit full.ppm > out.pcx", 24},
      {"ImageMagick 1 bit", "convert 2.pbm gif:- | convert gif:- PCX:out.pcx", 1},
      {"ImageMagick 8 bits", "convert 256.ppm -type palette PCX:out.pcx", 8},
      {"ImageMagick 24 bits", "convert full.ppm PCX:out.pcx", 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pcx = dir_.path() / "out.pcx";
    std::filesystem::remove(pcx);
    bool made = false;
    RunCommand("cd '" + dir_.path().string() + "' && (" + c.command + ") 2>/dev/null", &made);
    ASSERT_TRUE(made);
    const Header h = ParseHeader(ReadBytes(pcx));
    ASSERT_EQ(h.bits_per_pixel * h.planes, c.bit_count) << "the peer chose another format";

    GlobalHandle dib(ConvertPCXtoDIB(pcx.c_str()));
    ASSERT_TRUE(dib);
    const Rgb ours = DibPixels(dib.get());
    EXPECT_EQ(ours, Netpbm(pcx));
    EXPECT_EQ(c.bit_count == 1 ? FixedMonochrome(dib.get()) : ours, ImageMagick(pcx));
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(PcxPeers, TheySeeOurFilesAsWeWroteThem) {
  for (const int bit_count : {1, 4, 8, 24}) {
    const int n = bit_count == 24 ? 0 : 1 << bit_count;
    std::vector<RGBQUAD> table;
    for (int i = 0; i < n; ++i) {
      const auto c = TableColor(i, n);
      table.push_back(RGBQUAD{c[2], c[1], c[0], 0});
    }
    Dib dib(kWidth, kHeight, bit_count, table);
    const Rgb picture = Picture(n);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (n == 0) {
          const BYTE* p = &picture.pixels[3 * (y * kWidth + x)];
          dib.SetPixel(x, y, p[0], p[1], p[2]);
        } else {
          dib.SetIndex(x, y, PatternIndex(x, y, n));
        }
      }
    }
    for (const bool rle : {false, true}) {
      SCOPED_TRACE(testing::Message() << bit_count << " bits" << (rle ? ", RLE" : ""));
      const auto pcx = dir_.path() / "ours.pcx";
      const PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 0, rle ? 1u : 0u};
      ASSERT_EQ(ConvertDIBtoPCXEx(pcx.c_str(), dib.handle(), &options), 1);
      if (rle) {
        EXPECT_EQ(Netpbm(pcx), picture);
      }
      EXPECT_EQ(ImageMagick(pcx), picture);
    }
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

}  // namespace
