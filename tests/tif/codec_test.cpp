// The LZW and PackBits codecs on their own.
#include <gtest/gtest.h>

#include <vector>

#include "libtif/lzw_codec.h"
#include "libtif/packbits_codec.h"
#include "tif_test_support.h"

namespace {

using korva::tif::LzwEnd;
using tif_test::Bytes;

Bytes Encode(const Bytes& in) {
  std::vector<std::uint64_t> storage(korva::tif::LzwEncoderTable::kBytes / 8);
  korva::tif::LzwEncoderTable table(storage.data());
  Bytes out(korva::tif::LzwEncodedBound(in.size()));
  out.resize(korva::tif::LzwEncode(in.data(), in.size(), out.data(), table));
  return out;
}

struct Decoded {
  Bytes bytes;
  korva::tif::LzwResult result;
};

Decoded Decode(const Bytes& stream, std::size_t room) {
  korva::tif::LzwDecoder decoder;
  Decoded d{Bytes(room), {}};
  d.result = decoder.decode(stream.data(), stream.size(), d.bytes.data(), room);
  d.bytes.resize(d.result.written);
  return d;
}

Bytes Repeated(std::size_t size, std::uint8_t value) { return Bytes(size, value); }

// Codes written most significant bit first, as a hand-made stream.
class CodeWriter {
 public:
  void put(unsigned code, unsigned width) {
    acc_ = (acc_ << width) | code;
    bits_ += width;
    while (bits_ >= 8) {
      bits_ -= 8;
      bytes_.push_back(static_cast<std::uint8_t>(acc_ >> bits_));
    }
  }
  Bytes finish() {
    if (bits_ > 0) bytes_.push_back(static_cast<std::uint8_t>(acc_ << (8 - bits_)));
    bits_ = 0;
    return bytes_;
  }

 private:
  Bytes bytes_;
  std::uint64_t acc_ = 0;
  unsigned bits_ = 0;
};

Bytes Ramp(std::size_t size) {
  Bytes b(size);
  for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<std::uint8_t>((i * i / 7) ^ (i >> 3));
  return b;
}

TEST(Lzw, RoundTripEndsWithEndOfInformation) {
  const std::vector<Bytes> inputs = {
      {}, {7}, Repeated(1, 0), Repeated(100000, 0xAA), Ramp(70000), tif_test::PseudoRandom(200000, 1),
  };
  for (const Bytes& in : inputs) {
    SCOPED_TRACE(in.size());
    const Bytes stream = Encode(in);
    EXPECT_LE(stream.size(), korva::tif::LzwEncodedBound(in.size()));
    const Decoded d = Decode(stream, in.size() + 16);
    EXPECT_EQ(d.result.end, LzwEnd::EndOfInformation);
    EXPECT_EQ(d.bytes, in);
  }
}

// Every length up to a few thousand bytes of noise: among them are streams
// whose last code leaves the decoder one entry short of 511, 1023 and 2047,
// where EndOfInformation must already be one bit wider.
TEST(Lzw, EndOfInformationHasTheWidthTheDecoderExpectsAtEveryLength) {
  const Bytes noise = tif_test::PseudoRandom(2600, 7);
  for (std::size_t n = 1; n <= noise.size(); ++n) {
    const Bytes in(noise.begin(), noise.begin() + static_cast<std::ptrdiff_t>(n));
    const Decoded d = Decode(Encode(in), n + 1);
    ASSERT_EQ(d.result.end, LzwEnd::EndOfInformation) << "length " << n;
    ASSERT_EQ(d.bytes, in) << "length " << n;
  }
}

TEST(Lzw, DecoderStopsWhenTheOutputIsFull) {
  const Bytes in = Ramp(5000);
  const Decoded d = Decode(Encode(in), 1234);
  EXPECT_EQ(d.result.end, LzwEnd::OutputFull);
  EXPECT_EQ(d.bytes, Bytes(in.begin(), in.begin() + 1234));
}

TEST(Lzw, DecoderReportsACodeAboveTheNextFreeOne) {
  // 300 although the next free code is 259.
  CodeWriter w;
  for (unsigned code : {256u, 65u, 66u, 300u, 65u}) w.put(code, 9);
  const Decoded d = Decode(w.finish(), 10);
  EXPECT_EQ(d.result.end, LzwEnd::InvalidCode);
  EXPECT_EQ(d.result.invalid_code, 300);
  EXPECT_EQ(d.bytes, (Bytes{'A', 'B'}));
}

TEST(Lzw, DecoderKeepsTwelveBitsWhenTheTableFillsWithoutClear) {
  // 5000 single-byte codes with no Clear in between: the table fills at 4096
  // entries and the codes stay 12 bits wide.
  CodeWriter w;
  Bytes expected;
  unsigned next = 258;
  w.put(256, 9);
  for (int i = 0; i < 5000; ++i) {
    const unsigned width = next >= 2047 ? 12 : next >= 1023 ? 11 : next >= 511 ? 10 : 9;
    w.put(static_cast<unsigned>(i % 3), width);
    expected.push_back(static_cast<std::uint8_t>(i % 3));
    if (i > 0 && next < 4096) ++next;
  }
  w.put(257, 12);
  const Decoded d = Decode(w.finish(), expected.size() + 1);
  EXPECT_EQ(d.result.end, LzwEnd::EndOfInformation);
  EXPECT_EQ(d.bytes, expected);
}

TEST(Lzw, InputThatEndsWithoutEndOfInformationKeepsWhatWasDecoded) {
  const Bytes in = Ramp(3000);
  Bytes stream = Encode(in);
  stream.resize(stream.size() / 2);
  const Decoded d = Decode(stream, in.size());
  EXPECT_EQ(d.result.end, LzwEnd::InputExhausted);
  EXPECT_GT(d.bytes.size(), 1000u);
  EXPECT_EQ(d.bytes, Bytes(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(d.bytes.size())));
}

Bytes PackRow(const Bytes& row) {
  Bytes out(korva::tif::PackBitsEncodedBound(row.size()));
  out.resize(korva::tif::PackBitsEncodeRow(row.data(), row.size(), out.data()));
  return out;
}

TEST(PackBits, EncoderFormsReplicateAndLiteralRuns) {
  struct Case {
    Bytes row;
    Bytes packed;
  };
  const std::vector<Case> cases = {
      {{5}, {0x00, 5}},
      {{5, 5}, {0xFF, 5}},
      {{1, 2, 2, 3}, {0x00, 1, 0xFF, 2, 0x00, 3}},
      {{1, 2, 3, 3, 3}, {0x01, 1, 2, 0xFE, 3}},
      {Repeated(128, 9), {0x81, 9}},
      {Repeated(129, 9), {0x81, 9, 0x00, 9}},
  };
  for (const Case& c : cases) EXPECT_EQ(PackRow(c.row), c.packed);
}

TEST(PackBits, RoundTripWithinTheBound) {
  Bytes alternating(300);
  for (std::size_t i = 0; i < alternating.size(); ++i) alternating[i] = static_cast<std::uint8_t>(i % 2);
  const std::vector<Bytes> rows = {{}, {1}, alternating, Repeated(1000, 3), Ramp(999),
                                   tif_test::PseudoRandom(4097, 3)};
  for (const Bytes& row : rows) {
    const Bytes packed = PackRow(row);
    EXPECT_LE(packed.size(), korva::tif::PackBitsEncodedBound(row.size()));
    Bytes out(row.size() + 8);
    out.resize(korva::tif::PackBitsDecode(packed.data(), packed.size(), out.data(), out.size()));
    EXPECT_EQ(out, row);
  }
}

TEST(PackBits, DecoderSkips128AndStopsAtEitherEnd) {
  struct Case {
    Bytes in;
    std::size_t room;
    Bytes out;
  };
  const std::vector<Case> cases = {
      {{0x80, 0x01, 7, 8}, 10, {7, 8}},
      {{0xFD, 4}, 10, {4, 4, 4, 4}},
      {{0xFD, 4}, 2, {4, 4}},
      {{0x05, 1, 2}, 10, {1, 2}},  // literal run cut short by the end of the strip
      {{0xFD}, 10, {}},             // replicate run without its byte
      {{0x02, 1, 2, 3}, 1, {1}},
  };
  for (const Case& c : cases) {
    Bytes out(c.room);
    out.resize(korva::tif::PackBitsDecode(c.in.data(), c.in.size(), out.data(), out.size()));
    EXPECT_EQ(out, c.out);
  }
}

}  // namespace
