#include "libtif/lzw_codec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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

// Each byte value at its own place; a string of one byte is copied from
// here with the same 16-byte move as longer ones, hence the tail.
constexpr auto kSingleBytes = [] {
  std::array<std::uint8_t, 256 + 16> bytes{};
  for (unsigned i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}();

LzwDecoder::LzwDecoder() {
  for (unsigned i = 0; i < 256; ++i) {
    string_[i] = &kSingleBytes[i];
    length_[i] = 1;
  }
}

LzwResult LzwDecoder::decode(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size) {
  if (out_size > UINT32_MAX) out_size = UINT32_MAX;
  unsigned next = kFirstFree;
  unsigned width = 9;
  bool has_previous = false;
  // Where the previous code's string was written, and its length.
  const std::uint8_t* previous_at = out;
  std::size_t previous_length = 0;

  std::uint64_t acc = 0;
  unsigned bits = 0;
  std::size_t pos = 0;
  std::uint8_t* o = out;
  std::uint8_t* const end = out + out_size;
  auto result = [&](LzwEnd how, int code = 0) { return LzwResult{how, static_cast<std::size_t>(o - out), code}; };

  for (;;) {
    if (bits < width) {
      if (in_size - pos >= 8) {
        // Take whole bytes from an 8-byte load (most significant first)
        // until the buffer is nearly full.
        std::uint64_t word;
        std::memcpy(&word, in + pos, sizeof word);
        if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
        const unsigned take = (63 - bits) / 8;
        acc = (acc << (8 * take)) | (word >> (64 - 8 * take));
        pos += take;
        bits += 8 * take;
      } else {
        while (bits <= 56 && pos < in_size) {
          acc = (acc << 8) | in[pos++];
          bits += 8;
        }
        if (bits < width) return result(LzwEnd::InputExhausted);
      }
    }
    bits -= width;
    const unsigned code = static_cast<unsigned>(acc >> bits) & ((1u << width) - 1);

    if (code == kClear) {
      next = kFirstFree;
      width = 9;
      has_previous = false;
      continue;
    }
    if (code == kEndOfInformation) return result(LzwEnd::EndOfInformation);
    if (code > next || (!has_previous && code > 255)) return result(LzwEnd::InvalidCode, static_cast<int>(code));

    // The new entry is the previous string plus the first byte of this one,
    // which follows it in the output: the entry's string is already there
    // once this code's first byte is written.
    const bool self_reference = code == next;
    if (has_previous && next < kTableSize) {
      string_[next] = previous_at;
      length_[next] = static_cast<std::uint16_t>(previous_length + 1);
      ++next;
      width = DecoderWidth(next);
    }
    has_previous = true;

    const std::uint8_t* from = string_[code];
    const std::size_t length = length_[code];
    const auto room = static_cast<std::size_t>(end - o);
    previous_at = o;
    previous_length = length;
    if (length <= 16 && room >= 16) {
      // Short strings go in one 16-byte move; what lands beyond the string
      // is overwritten by the strings that follow.
      std::uint8_t block[16];
      std::memcpy(block, from, 16);
      std::memcpy(o, block, 16);
      // A string that ends with its own first byte: that byte was not yet
      // written when it was read.
      if (self_reference) o[length - 1] = from[0];
      o += length;
      continue;
    }
    const std::size_t n = std::min(length, room);
    if (self_reference) {
      std::memcpy(o, from, std::min(length - 1, n));
      if (n == length) o[length - 1] = from[0];
    } else {
      std::memcpy(o, from, n);
    }
    o += n;
    if (length > room) return result(LzwEnd::OutputFull);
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
