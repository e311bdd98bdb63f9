// Checks against ImageMagick: BMP files that it writes are read here with
// the pixels it sees in them, and files written here are read there with
// the pixels they hold.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/dib/dib_fixture.h"
#include "tests/support/needs_tool.h"

namespace korva::test {
namespace {

// The pictures: the built-in rose cut to an odd size, so that rows are padded.
constexpr const char* kPicture = "rose: -crop 37x23+9+11 +repage";

bool HaveConvert() { return std::system("convert -version >/dev/null 2>&1") == 0; }

void Convert(const std::string& arguments) {
  const std::string command = "convert " + arguments + " 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// ImageMagick's reading of a file: rows top down, red, green, blue.
std::vector<BYTE> PeerPixels(const std::string& path) {
  std::vector<BYTE> pixels;
  FILE* pipe = popen(("convert '" + path + "' -depth 8 rgb:- 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return pixels;
  BYTE buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) pixels.insert(pixels.end(), buffer, buffer + n);
  pclose(pipe);
  return pixels;
}

// Ours, the way the program takes every picture in: unpacked, widened to 24
// bits, then turned top down and into red, green, blue for comparison.
std::vector<BYTE> OurPixels(HDIB dib) {
  GlobalHandle plain;
  const DWORD compression = HeaderOf(dib).biCompression;
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    plain.reset(RLEtoDIB(dib));
    dib = plain.get();
  }
  GlobalHandle wide;
  switch (GetDIBBitPerPixel(dib)) {
    case 1: wide.reset(DIB1To24(dib)); break;
    case 4: wide.reset(DIB4To24(dib)); break;
    case 8: wide.reset(DIB8To24(dib)); break;
    case 16: wide.reset(DIB16To24(dib)); break;
    case 32: wide.reset(DIB32To24(dib)); break;
    default: wide.reset(CopyDIB(dib)); break;
  }
  if (!wide) return {};
  const LONG width = GetDIBWidth(wide.get()), height = GetDIBHeight(wide.get());
  const auto bottom_up = PixelsOf(wide.get());
  std::vector<BYTE> rgb;
  for (LONG y = height - 1; y >= 0; --y) {
    const BYTE* row = bottom_up.data() + std::size_t(y) * Stride(width, 24);
    for (LONG x = 0; x < width; ++x) rgb.insert(rgb.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
  }
  return rgb;
}

// The low bits that a narrow channel does not have: ImageMagick fills them
// with copies of the top bits, this library leaves them 0.
struct ChannelBits {
  int red = 8, green = 8, blue = 8;
};

void ExpectSamePixels(const std::vector<BYTE>& ours, const std::vector<BYTE>& peer, std::size_t pixels,
                      ChannelBits bits = {}) {
  ASSERT_EQ(peer.size(), 3 * pixels) << "ImageMagick's reading";
  ASSERT_EQ(ours.size(), 3 * pixels);
  const int widths[3] = {bits.red, bits.green, bits.blue};
  int differences = 0;
  for (std::size_t i = 0; i < ours.size() && differences < 5; ++i) {
    const BYTE top = BYTE(0xFF << (8 - widths[i % 3]));
    if (ours[i] != (peer[i] & top)) {
      ADD_FAILURE() << "pixel " << i / 3 << " channel " << i % 3 << ": ours " << int(ours[i]) << ", ImageMagick "
                    << int(peer[i]);
      ++differences;
    }
  }
}

// ImageMagick writes bit fields with a 124-byte header only. The same file
// with a 40-byte header: the masks (the header's next 12 bytes) go behind
// it, or are dropped for the default 5-5-5 layout.
void RewriteWithWindowsHeader(const std::string& path, bool keep_masks) {
  const auto file = ReadBytes(path);
  ASSERT_GE(file.size(), 14u + 124);
  DWORD off_bits;
  std::memcpy(&off_bits, &file[10], 4);
  Bytes out;
  out.u16(0x4D42).u32(0).u32(0).u32(keep_masks ? 66 : 54);
  std::vector<BYTE> header(file.begin() + 14, file.begin() + 54);
  header[0] = 40;
  header[16] = keep_masks ? BI_BITFIELDS : BI_RGB;
  out.raw(header);
  if (keep_masks) out.raw(std::vector<BYTE>(file.begin() + 54, file.begin() + 66));
  out.raw(std::vector<BYTE>(file.begin() + off_bits, file.end()));
  WriteBytes(path, out.get());
}

struct PeerCase {
  const char* name;
  const char* options;  // between the picture and the output file
  DWORD header_size;    // what ImageMagick is expected to write
  WORD bit_count;
  DWORD compression;  // as read here
  std::function<void(const std::string&)> adjust;  // after writing
  ChannelBits channels;
};

void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }

const PeerCase kPeerCases[] = {
    {"Palette1", "-type Palette -colors 2 -compress none BMP3:", 40, 1, BI_RGB, {}, {}},
    {"Palette4", "-type Palette -colors 16 -compress none BMP3:", 40, 4, BI_RGB, {}, {}},
    {"Palette8", "-type Palette -colors 200 -compress none BMP3:", 40, 8, BI_RGB, {}, {}},
    {"Rle8", "-type Palette -colors 200 -compress RLE BMP3:", 40, 8, BI_RLE8, {}, {}},
    {"Rgb24", "-compress none BMP3:", 40, 24, BI_RGB, {}, {}},
    {"Rgba32", "-alpha set -channel A -evaluate set 50% +channel -define bmp3:alpha=true BMP3:", 40, 32, BI_RGB, {}, {}},
    {"BitFields565", "-define bmp:subtype=RGB565 BMP:", 124, 16, BI_BITFIELDS,
     [](const std::string& p) { RewriteWithWindowsHeader(p, true); }, {5, 6, 5}},
    {"BitFields555", "-define bmp:subtype=RGB555 BMP:", 124, 16, BI_BITFIELDS,
     [](const std::string& p) { RewriteWithWindowsHeader(p, true); }, {5, 5, 5}},
    {"Default555", "-define bmp:subtype=RGB555 BMP:", 124, 16, BI_RGB,
     [](const std::string& p) { RewriteWithWindowsHeader(p, false); }, {5, 5, 5}},
    {"Os2Palette8", "-type Palette -colors 200 BMP2:", 12, 8, BI_RGB, {}, {}},
    {"Os2Rgb24", "BMP2:", 12, 24, BI_RGB, {}, {}},
};

class PeerTest : public DibTest, public ::testing::WithParamInterface<PeerCase> {
 protected:
  void SetUp() override {
    DibTest::SetUp();
    KORVA_NEEDS_TOOL(HaveConvert(), "ImageMagick's convert");
  }
};

TEST_P(PeerTest, ReadsWhatImageMagickWrites) {
  const PeerCase& c = GetParam();
  const std::string path = Path("peer.bmp");
  Convert(std::string(kPicture) + " " + c.options + path);
  const auto written = ReadBytes(path);
  ASSERT_GE(written.size(), 54u);
  DWORD header_size;
  std::memcpy(&header_size, &written[14], 4);
  ASSERT_EQ(header_size, c.header_size) << "ImageMagick wrote another header than expected";
  if (c.adjust) c.adjust(path);

  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib) << (messages().empty() ? "" : messages().front());
  const BITMAPINFOHEADER h = HeaderOf(dib.get());
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biBitCount, c.bit_count);
  EXPECT_EQ(h.biCompression, c.compression);
  EXPECT_EQ(h.biWidth, 37);
  EXPECT_EQ(h.biHeight, 23);
  ExpectSamePixels(OurPixels(dib.get()), PeerPixels(path), 37 * 23, c.channels);
  EXPECT_TRUE(messages().empty());
}

TEST_P(PeerTest, ImageMagickReadsWhatIsWrittenHere) {
  const PeerCase& c = GetParam();
  const std::string original = Path("original.bmp"), copy = Path("copy.bmp");
  Convert(std::string(kPicture) + " " + c.options + original);
  if (c.adjust) c.adjust(original);
  GlobalHandle dib(ReadDIB(original.c_str()));
  ASSERT_TRUE(dib);
  ASSERT_TRUE(WriteDIB(copy.c_str(), dib.get()));
  const auto peer = PeerPixels(copy);
  EXPECT_EQ(peer, PeerPixels(original));
  ExpectSamePixels(OurPixels(dib.get()), peer, 37 * 23, c.channels);
}

INSTANTIATE_TEST_SUITE_P(ImageMagick, PeerTest, ::testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return info.param.name; });

using PeerRleTest = DibTest;

// ImageMagick writes RLE8 only, so the RLE4 file is made here, with encoded
// and absolute runs, end-of-line and delta codes, and checked against its
// reading of it.
TEST_F(PeerRleTest, ImageMagickAgreesOnAnRle4File) {
  KORVA_NEEDS_TOOL(HaveConvert(), "ImageMagick's convert");
  Bytes table;
  for (int i = 0; i < 16; ++i) table.u8(16 * i).u8(255 - 16 * i).u8(7 * i).u8(0);
  const std::vector<BYTE> stream{5,    0x12, 0x00, 0x05, 0x34, 0x56, 0x70, 0x00, 0x00, 0x00, 0x00,
                                 0x02, 0x02, 0x01, 0x03, 0xAB, 0x00, 0x03, 0xCD, 0xE0, 0x00, 0x01,
                                 0x00, 0x00};  // ImageMagick reads two bytes past the end code
  const std::string path = Path("rle4.bmp");
  WriteBytes(path, BmpHeaders(54 + 64, 13, 4, 4, BI_RLE4, DWORD(stream.size()), 16).raw(table.get()).raw(stream).get());
  GlobalHandle dib(ReadDIB(path.c_str()));
  ASSERT_TRUE(dib);
  EXPECT_EQ(HeaderOf(dib.get()).biCompression, BI_RLE4);
  ExpectSamePixels(OurPixels(dib.get()), PeerPixels(path), 13 * 4);
}

}  // namespace
}  // namespace korva::test
