#include "libtif/lzw_codec.h"

namespace korva::tif {

namespace {

constexpr unsigned kClear = 256;
constexpr unsigned kEndOfInformation = 257;
constexpr unsigned kFirstFree = 258;
// The encoder empties its table here, so that the decoder's width never
// passes 12 bits.
constexpr unsigned kEncoderLimit = 4094;

// The width a decoder reads the next code with, given its next free code.
constexpr unsigned DecoderWidth(unsigned next) { return next >= 2047 ? 12 : next >= 1023 ? 11 : next >= 511 ? 10 : 9; }
// The width the encoder writes with, given its next free code (the encoder
// runs one entry ahead of the decoder).
constexpr unsigned EncoderWidth(unsigned next) { return next >= 2048 ? 12 : next >= 1024 ? 11 : next >= 512 ? 10 : 9; }

class BitWriter {
 public:
  explicit BitWriter(std::uint8_t* out) : start_(out), out_(out) {}
  void put(unsigned code, unsigned width) {
    acc_ = (acc_ << width) | code;
    bits_ += width;
    while (bits_ >= 8) {
      bits_ -= 8;
      *out_++ = static_cast<std::uint8_t>(acc_ >> bits_);
    }
  }
  // Completes the last byte with zero bits; returns the bytes written.
  std::size_t finish() {
    if (bits_ > 0) *out_++ = static_cast<std::uint8_t>(acc_ << (8 - bits_));
    bits_ = 0;
    return static_cast<std::size_t>(out_ - start_);
  }

 private:
  std::uint8_t* start_;
  std::uint8_t* out_;
  std::uint64_t acc_ = 0;
  unsigned bits_ = 0;
};

}  // namespace

LzwResult LzwDecoder::decode(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size) {
  for (unsigned i = 0; i < 256; ++i) {
    prefix_[i] = 0;
    last_[i] = first_[i] = static_cast<std::uint8_t>(i);
    length_[i] = 1;
  }
  unsigned next = kFirstFree;
  unsigned width = 9;
  int previous = -1;

  std::uint64_t acc = 0;
  unsigned bits = 0;
  std::size_t pos = 0;
  std::uint8_t* o = out;
  std::uint8_t* const end = out + out_size;
  auto result = [&](LzwEnd how, int code = 0) { return LzwResult{how, static_cast<std::size_t>(o - out), code}; };

  for (;;) {
    if (bits < width) {
      while (bits <= 56 && pos < in_size) {
        acc = (acc << 8) | in[pos++];
        bits += 8;
      }
      if (bits < width) return result(LzwEnd::InputExhausted);
    }
    bits -= width;
    const unsigned code = static_cast<unsigned>(acc >> bits) & ((1u << width) - 1);

    if (code == kClear) {
      next = kFirstFree;
      width = 9;
      previous = -1;
      continue;
    }
    if (code == kEndOfInformation) return result(LzwEnd::EndOfInformation);
    if (code > next || (previous < 0 && code > 255)) return result(LzwEnd::InvalidCode, static_cast<int>(code));

    if (previous >= 0 && next < kTableSize) {
      // The new entry is the previous string plus the first byte of this
      // one; when this code is the entry itself, that byte is the previous
      // string's first.
      const auto p = static_cast<unsigned>(previous);
      prefix_[next] = static_cast<std::uint16_t>(p);
      last_[next] = code == next ? first_[p] : first_[code];
      first_[next] = first_[p];
      length_[next] = static_cast<std::uint16_t>(length_[p] + 1);
      ++next;
      width = DecoderWidth(next);
    }
    previous = static_cast<int>(code);

    if (code < 256) {
      if (o == end) return result(LzwEnd::OutputFull);
      *o++ = static_cast<std::uint8_t>(code);
      continue;
    }
    std::size_t length = length_[code];
    unsigned c = code;
    const auto room = static_cast<std::size_t>(end - o);
    if (length > room) {
      // Only the string's head fits: drop its tail, then write the rest.
      for (std::size_t drop = length - room; drop > 0; --drop) c = prefix_[c];
      length = room;
    }
    std::uint8_t* p = o + length;
    while (p > o + 1) {
      *--p = last_[c];
      c = prefix_[c];
    }
    if (length > 0) *o = first_[c];
    o += length;
    if (o == end && length < length_[code]) return result(LzwEnd::OutputFull);
  }
}

int LzwEncoderTable::find(unsigned prefix, unsigned byte) const {
  const std::uint32_t key = (prefix << 8) | byte;
  for (std::uint32_t h = slot(key);; h = (h + 1) & kMask) {
    const std::uint64_t s = slots_[h];
    if ((s >> 32) != generation_) return -1;
    if (((s >> 12) & 0xFFFFF) == key) return static_cast<int>(s & 0xFFF);
  }
}

void LzwEncoderTable::add(unsigned prefix, unsigned byte, unsigned code) {
  const std::uint32_t key = (prefix << 8) | byte;
  std::uint32_t h = slot(key);
  while ((slots_[h] >> 32) == generation_) h = (h + 1) & kMask;
  slots_[h] = (generation_ << 32) | (std::uint64_t{key} << 12) | code;
}

std::size_t LzwEncodedBound(std::size_t size) {
  // At most one code per input byte, plus the final code, the first Clear,
  // EndOfInformation and one Clear per full table; 12 bits each at most.
  const std::size_t codes = size + size / (kEncoderLimit - kFirstFree) + 4;
  return (codes * 12 + 7) / 8;
}

std::size_t LzwEncode(const std::uint8_t* in, std::size_t size, std::uint8_t* out, LzwEncoderTable& table) {
  BitWriter writer(out);
  table.clear();
  unsigned next = kFirstFree;
  unsigned width = 9;
  writer.put(kClear, width);
  if (size > 0) {
    unsigned current = in[0];
    for (std::size_t i = 1; i < size; ++i) {
      const unsigned byte = in[i];
      const int found = table.find(current, byte);
      if (found >= 0) {
        current = static_cast<unsigned>(found);
        continue;
      }
      writer.put(current, width);
      if (next == kEncoderLimit) {
        writer.put(kClear, width);
        table.clear();
        next = kFirstFree;
      } else {
        table.add(current, byte, next);
        ++next;
      }
      width = EncoderWidth(next);
      current = byte;
    }
    writer.put(current, width);
  }
  // The decoder has taken an entry for the last code by now and may have
  // widened already.
  writer.put(kEndOfInformation, DecoderWidth(next));
  return writer.finish();
}

}  // namespace korva::tif
