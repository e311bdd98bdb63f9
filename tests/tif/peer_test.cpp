// Peer check against libtiff: files that tiffcp makes decode to libtiff's
// pixels, and every file the writer makes passes tiffinfo and decodes in
// libtiff to the DIB's pixels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "korva/dib.h"
#include "korva/tif.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"
#include "tif_test_support.h"

namespace {

using tif_test::Bytes;

// What libtiff complained about while it was watched.
std::vector<std::string> g_libtiff_messages;

// Installed as libtiff's warning and error handler by Peer; each message is formatted into a
// 512-byte buffer, so longer text is cut, and a null module becomes an empty prefix. The tests
// then require the list to stay empty.
void Record(const char* module, const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  g_libtiff_messages.push_back(std::string(module ? module : "") + ": " + text);
}

// Filled in by DecodeWithLibtiff; red, green and blue stay empty unless the file is a palette
// picture with a ColorMap.
struct LibtiffPicture {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 0, samples = 0, photometric = 0;
  std::vector<Bytes> rows;  // scanlines as libtiff decodes them, top down
  std::vector<std::uint16_t> red, green, blue;
};

LibtiffPicture DecodeWithLibtiff(const std::string& path) {
  LibtiffPicture p;
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  if (tif == nullptr) {
    ADD_FAILURE() << "libtiff cannot open " << path;
    return p;
  }
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &p.samples);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric);
  std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
  if (p.photometric == PHOTOMETRIC_PALETTE && TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) {
    // ColorMap holds 2^bits values per channel, for example 16 at 4 bits and 256 at 8 bits.
    const std::size_t n = std::size_t{1} << p.bits;
    p.red.assign(r, r + n);
    p.green.assign(g, g + n);
    p.blue.assign(b, b + n);
  }
  // One buffer of libtiff's scanline size is reused and copied into rows for each y; a failed read
  // still pushes a row, so rows[y] stays aligned with y.
  Bytes line(static_cast<std::size_t>(TIFFScanlineSize(tif)));
  for (std::uint32_t y = 0; y < p.height; ++y) {
    if (TIFFReadScanline(tif, line.data(), y, 0) < 0) ADD_FAILURE() << "libtiff cannot read row " << y;
    p.rows.push_back(line);
  }
  TIFFClose(tif);
  return p;
}

// Rows of noise and of runs, so that both codecs meet both.
Bytes SourceRow(std::uint32_t y, std::size_t size) {
  Bytes row = tif_test::PseudoRandom(size, y + 1);
  // Rows with y % 5 of 2, 3 or 4 are overwritten with runs of nine equal bytes (k / 9 + y), so
  // three rows in five compress well and the other two stay noise.
  if (y % 5 >= 2) {
    for (std::size_t k = 0; k < size; ++k) row[k] = static_cast<std::uint8_t>(k / 9 + y);
  }
  return row;
}

struct Kind {
  const char* name;
  std::uint16_t bits, samples, photometric;
};

// Every bit depth and photometric pair the peer test writes with libtiff; bilevel and 4- and 8-bit
// grey each appear in both polarities.
const std::vector<Kind> kKinds = {
    {"bilevel-black-is-zero", 1, 1, PHOTOMETRIC_MINISBLACK}, {"bilevel-white-is-zero", 1, 1, PHOTOMETRIC_MINISWHITE},
    {"grey4-black-is-zero", 4, 1, PHOTOMETRIC_MINISBLACK},   {"grey4-white-is-zero", 4, 1, PHOTOMETRIC_MINISWHITE},
    {"grey8-black-is-zero", 8, 1, PHOTOMETRIC_MINISBLACK},   {"grey8-white-is-zero", 8, 1, PHOTOMETRIC_MINISWHITE},
    {"palette4", 4, 1, PHOTOMETRIC_PALETTE},                 {"palette8", 8, 1, PHOTOMETRIC_PALETTE},
    {"rgb", 8, 3, PHOTOMETRIC_RGB},
};

void WriteSource(const std::string& path, const Kind& kind, std::uint32_t width, std::uint32_t height) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, kind.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, kind.samples);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, kind.photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
  // Room for three channel blocks of 2^bits entries each, 768 at 8 bits, filled only for palette
  // kinds. Multiplying a byte by 257 puts it in both halves, so 0xAB becomes 0xABAB and
  // ExpectSamePicture recovers it with >> 8.
  std::vector<std::uint16_t> map(3u << kind.bits);
  if (kind.photometric == PHOTOMETRIC_PALETTE) {
    const Bytes c = tif_test::PseudoRandom(map.size(), 99);
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<std::uint16_t>(c[i] * 257);
    const std::size_t n = std::size_t{1} << kind.bits;
    TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + n, map.data() + 2 * n);
  }
  const auto size = static_cast<std::size_t>(TIFFScanlineSize(tif));
  for (std::uint32_t y = 0; y < height; ++y) {
    Bytes row = SourceRow(y, size);
    ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
  }
  TIFFClose(tif);
}

// SetUp routes libtiff's messages into g_libtiff_messages and TearDown puts the old handlers back,
// then requires as many live global blocks as before. blocks_before_ is taken when the fixture is
// constructed, before SetUp and the test body.
class Peer : public testing::Test {
 protected:
  void SetUp() override {
    g_libtiff_messages.clear();
    previous_warning_ = TIFFSetWarningHandler(Record);
    previous_error_ = TIFFSetErrorHandler(Record);
  }
  void TearDown() override {
    TIFFSetWarningHandler(previous_warning_);
    TIFFSetErrorHandler(previous_error_);
    EXPECT_EQ(korva::LiveGlobalBlocks(), blocks_before_);
  }

  TIFFErrorHandler previous_warning_ = nullptr, previous_error_ = nullptr;
  std::size_t blocks_before_ = korva::LiveGlobalBlocks();
  tif_test::TempDir dir_;
  korva::MessageBoxRecorder messages_;
};

// Our DIB against libtiff's decoding of the same file.
void ExpectSamePicture(const tif_test::DibView& ours, const LibtiffPicture& theirs) {
  ASSERT_EQ(static_cast<std::uint32_t>(ours.header.biWidth), theirs.width);
  ASSERT_EQ(static_cast<std::uint32_t>(ours.header.biHeight), theirs.height);
  // libtiff's bits per sample times samples per pixel must equal the DIB's bit count, so an RGB
  // file with 8 bits and 3 samples must give 24.
  ASSERT_EQ(ours.header.biBitCount, theirs.bits * theirs.samples);
  for (std::uint32_t y = 0; y < theirs.height; ++y) {
    Bytes expected = theirs.rows[y];
    if (theirs.samples == 3) {
      // libtiff returns red, green, blue while DIB pixels are blue, green, red, so the first and
      // third byte of each pixel swap; the k + 2 test stops before a partial triple.
      for (std::size_t k = 0; k + 2 < expected.size(); k += 3) std::swap(expected[k], expected[k + 2]);
    }
    ASSERT_EQ(ours.row(static_cast<int>(y)), expected) << "row " << y;
  }
  const std::size_t n = ours.colors.size();
  for (std::size_t i = 0; i < n; ++i) {
    const RGBQUAD c = ours.colors[i];
    if (theirs.photometric == PHOTOMETRIC_PALETTE) {
      ASSERT_EQ(c.rgbRed, theirs.red[i] >> 8) << i;
      ASSERT_EQ(c.rgbGreen, theirs.green[i] >> 8) << i;
      ASSERT_EQ(c.rgbBlue, theirs.blue[i] >> 8) << i;
    } else {
      // Grey tables must be evenly spaced, entry i at i * 255 / (n - 1), reversed for
      // white-is-zero; with n = 16, entry 3 is 51 for black-is-zero and 204 for white-is-zero.
      // Only green is checked, and a 24-bit DIB has no table, so the loop is skipped.
      const std::size_t level = theirs.photometric == PHOTOMETRIC_MINISWHITE ? n - 1 - i : i;
      ASSERT_EQ(c.rgbGreen, level * 255 / (n - 1)) << i;
    }
  }
}

TEST_F(Peer, FilesMadeByTiffcpDecodeAsInLibtiff) {
  const std::uint32_t width = 301, height = 83;
  for (const Kind& kind : kKinds) {
    const std::string source = dir_ / (std::string(kind.name) + ".tif");
    WriteSource(source, kind, width, height);
    std::vector<std::string> compressions = {"none", "lzw", "packbits"};
    if (kind.bits == 8) compressions.push_back("lzw:2");
    for (const std::string& compression : compressions) {
      for (const char* order : {"-L", "-B"}) {
        // 1000 rows is more than the 83-row height, so that case gives one strip.
        for (const char* rows : {"1", "7", "1000"}) {
          SCOPED_TRACE(testing::Message() << kind.name << " -c " << compression << " " << order << " -r " << rows);
          const std::string copy = dir_ / "copy.tif";
          // tiffcp's output and status are not checked here; what counts is that both readers
          // agree on the file it leaves.
          tif_test::CommandOutput("tiffcp -c " + compression + " " + order + " -r " + rows + " " + source + " " + copy + " 2>&1");
          HDIB dib = ConvertTIFtoDIB(copy.c_str());
          ASSERT_NE(dib, nullptr);
          ExpectSamePicture(tif_test::TakeDib(dib), DecodeWithLibtiff(copy));
        }
      }
    }
  }
  // Neither our reader's message boxes nor libtiff's handlers may have reported anything over all
  // the copies.
  EXPECT_THAT(messages_.texts(), testing::IsEmpty());
  EXPECT_THAT(g_libtiff_messages, testing::IsEmpty());
}

// The rows the file must hold, as a DIB of the written bit count.
tif_test::DibView Expected(HDIB source, WORD bits) {
  if (bits == 16) return tif_test::TakeDib(DIB16To24(source));
  if (bits == 32) return tif_test::TakeDib(DIB32To24(source));
  if (bits == 1) {
    // The colour table starts 40 bytes into the block, after the header; a two-entry table of pure
    // black and pure white in either order (channel sums 0 and 765) counts as grey and stays
    // 1-bit, any other pair is expected back as 4-bit.
    const auto* colors = reinterpret_cast<const RGBQUAD*>(static_cast<const std::uint8_t*>(GlobalLock(source)) + 40);
    auto sum = [](RGBQUAD q) { return q.rgbRed + q.rgbGreen + q.rgbBlue; };
    const bool grey = (sum(colors[0]) == 0 && sum(colors[1]) == 765) || (sum(colors[0]) == 765 && sum(colors[1]) == 0);
    GlobalUnlock(source);
    if (!grey) return tif_test::TakeDib(DIB1To4(source));
  }
  const auto* base = static_cast<const std::uint8_t*>(GlobalLock(source));
  // Other depths are expected unchanged, so the source is copied into a block of its own for
  // TakeDib, leaving source with its GlobalHandle.
  HDIB copy = GlobalAlloc(GHND, GlobalSize(source));
  std::memcpy(GlobalLock(copy), base, GlobalSize(source));
  GlobalUnlock(copy);
  GlobalUnlock(source);
  return tif_test::TakeDib(copy);
}

TEST_F(Peer, EveryFileTheWriterMakesPassesLibtiff) {
  struct Format {
    const char* name;
    WORD bits;
    std::vector<RGBQUAD> colors;
  };
  std::vector<RGBQUAD> palette(256);
  const Bytes c = tif_test::PseudoRandom(3 * 256, 5);
  // RGBQUAD's fields run blue, green, red, reserved, so the coloured bilevel palette below is red
  // and green.
  for (std::size_t i = 0; i < 256; ++i) palette[i] = {c[3 * i], c[3 * i + 1], c[3 * i + 2], 0};
  const std::vector<Format> formats = {
      {"black-white", 1, {{0, 0, 0, 0}, {255, 255, 255, 0}}},
      {"white-black", 1, {{255, 255, 255, 0}, {0, 0, 0, 0}}},
      {"coloured bilevel", 1, {{0, 0, 255, 0}, {0, 255, 0, 0}}},
      {"palette4", 4, {palette.begin(), palette.begin() + 16}},
      {"palette8 with 200 colours", 8, {palette.begin(), palette.begin() + 200}},
      {"rgb", 24, {}},
      {"16 bits", 16, {}},
      {"32 bits", 32, {}},
  };
  const int width = 173, height = 61;
  const std::string path = dir_ / "written.tif";
  for (const Format& f : formats) {
    std::vector<Bytes> rows;
    // Row length in bytes is (bits * width + 7) / 8: 22 at 1 bit, 519 at 24 bits and 692 at 32
    // bits for the 173-pixel width.
    for (int y = 0; y < height; ++y) rows.push_back(SourceRow(static_cast<std::uint32_t>(y), (f.bits * width + 7) / 8));
    korva::GlobalHandle source(tif_test::MakeDib(width, rows, f.bits, f.colors));
    const tif_test::DibView expected = Expected(source.get(), f.bits);
    for (DWORD compression : {TIF_COMPRESSION_NONE, TIF_COMPRESSION_LZW, TIF_COMPRESSION_PACKBITS}) {
      // 1 KB is far below these pictures, whose rows run from 1342 to 42212 bytes in all, while
      // 1000 KB holds each of them whole.
      for (DWORD strip_kb : {1u, 1000u}) {
        SCOPED_TRACE(testing::Message() << f.name << ", compression " << compression << ", " << strip_kb << " KB");
        // The first field carries 0x0200, the same number ConvertTIFGetVersion returns.
        TIFStruct options{0x0200, 0, 0, compression, strip_kb};
        ASSERT_EQ(ConvertDIBtoTIFEx(path.c_str(), source.get(), &options), TRUE);
        // The redirections apply in order: stderr goes to the captured pipe, then stdout to
        // /dev/null, so only tiffinfo's warnings and errors are compared with the empty string.
        EXPECT_EQ(tif_test::CommandOutput("tiffinfo -D " + path + " 2>&1 >/dev/null"), "");
        ExpectSamePicture(expected, DecodeWithLibtiff(path));
      }
    }
  }
  EXPECT_THAT(g_libtiff_messages, testing::IsEmpty());
}

// One-row pictures of noise whose LZW streams end at every code width
// boundary; libtiff and our reader must both take them.
TEST_F(Peer, LzwStreamsOfEveryLengthAroundTheWidthChanges) {
  const std::string path = dir_ / "row.tif";
  std::vector<RGBQUAD> grey(256);
  for (int i = 0; i < 256; ++i) grey[static_cast<std::size_t>(i)] = {BYTE(i), BYTE(i), BYTE(i), 0};
  for (std::size_t width : {240, 250, 252, 253, 254, 255, 256, 257, 258, 260, 770, 771, 772, 1800, 1801, 1802}) {
    // Each listed width is tried as it is and one and two bytes longer, 48 pictures in all.
    for (std::size_t w = width; w < width + 3; ++w) {
      SCOPED_TRACE(w);
      const Bytes row = tif_test::PseudoRandom(w, static_cast<std::uint32_t>(w));
      korva::GlobalHandle source(tif_test::MakeDib(static_cast<int>(w), {row}, 8, grey));
      // 10 KB is more than the longest row here, 1804 bytes.
      TIFStruct options{0x0200, 0, 0, TIF_COMPRESSION_LZW, 10};
      ASSERT_EQ(ConvertDIBtoTIFEx(path.c_str(), source.get(), &options), TRUE);
      EXPECT_EQ(DecodeWithLibtiff(path).rows.at(0), row);
      HDIB back = ConvertTIFtoDIB(path.c_str());
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(tif_test::TakeDib(back).row(0), row);
    }
  }
  EXPECT_THAT(g_libtiff_messages, testing::IsEmpty());
  EXPECT_THAT(messages_.texts(), testing::IsEmpty());
}

}  // namespace
