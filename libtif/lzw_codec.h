// TIFF LZW: codes written most significant bit first, 256 Clear, 257
// EndOfInformation, first free code 258, widths from 9 to 12 bits switched
// one code early.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva::tif {

enum class LzwEnd {
  EndOfInformation,
  InputExhausted,
  OutputFull,    // the caller's buffer is full; the rest of the stream is not read
  InvalidCode,   // a code above the next free one; LzwResult::invalid_code tells which
};

struct LzwResult {
  LzwEnd end;
  std::size_t written;
  int invalid_code;
};

class LzwDecoder {
 public:
  LzwDecoder();

  // Decodes one strip. Output beyond out_size is never written; at most
  // 4 GiB - 1 bytes are decoded.
  LzwResult decode(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size);

 private:
  static constexpr int kTableSize = 4096;
  // Every string of the table beyond the single bytes has been written out
  // before: such a code is kept as where its string stands in the output,
  // and its length. The single bytes stand in a table of their own, so that
  // every code is copied alike.
  const std::uint8_t* string_[kTableSize];
  std::uint16_t length_[kTableSize];
};

// The hash table that finds (string, byte) in the code table while encoding.
// Kept by the caller so that one allocation serves every strip.
class LzwEncoderTable {
 public:
  static constexpr std::size_t kBytes = 8192 * sizeof(std::uint64_t);

  // `storage` holds kBytes zero bytes, aligned for 64-bit access.
  explicit LzwEncoderTable(void* storage) : slots_(static_cast<std::uint64_t*>(storage)) {}

  void clear() { ++generation_; }
  // The code of the string `prefix` followed by `byte`, or -1.
  int find(unsigned prefix, unsigned byte) const;
  void add(unsigned prefix, unsigned byte, unsigned code);

 private:
  static constexpr std::uint32_t kMask = 8191;
  static std::uint32_t slot(std::uint32_t key) { return (key * 2654435761u) >> 19; }

  std::uint64_t* slots_;  // generation << 32 | key << 12 | code
  std::uint64_t generation_ = 1;
};

// Room enough for the encoding of `size` bytes, whatever they are.
std::size_t LzwEncodedBound(std::size_t size);

// Encodes `size` bytes into `out` (LzwEncodedBound(size) bytes) and returns the
// number of bytes written. The stream starts with Clear and ends with
// EndOfInformation in the width that a decoder expects at that point.
std::size_t LzwEncode(const std::uint8_t* in, std::size_t size, std::uint8_t* out, LzwEncoderTable& table);

}  // namespace korva::tif
