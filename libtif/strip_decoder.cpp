#include "libtif/strip_decoder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>

#include "libtif/lzw_codec.h"
#include "libtif/messages.h"
#include "libtif/packbits_codec.h"
#include "platform/global_memory.h"

namespace korva::tif {

namespace {

constexpr std::uint16_t kNone = 1;
constexpr std::uint16_t kCcitt = 2;
constexpr std::uint16_t kLzw = 5;
constexpr std::uint16_t kPackBits = 32773;

// Red, green, blue to blue, green, red: on little-endian machines four
// pixels at a time as three 32-bit words (their bytes counted from the low
// end), then the rest byte by byte.
void SwapRedAndBlue(const std::uint8_t* src, std::uint8_t* dst, std::size_t width) {
  std::size_t k = 0;
  for (; std::endian::native == std::endian::little && k + 4 <= width; k += 4, src += 12, dst += 12) {
    std::uint32_t w[3];
    std::memcpy(w, src, 12);  // r0 g0 b0 r1 | g1 b1 r2 g2 | b2 r3 g3 b3
    const std::uint32_t out[3] = {
        (w[0] >> 16 & 0xFF) | (w[0] & 0xFF00) | (w[0] & 0xFF) << 16 | (w[1] >> 8 & 0xFF) << 24,
        (w[1] & 0xFF) | (w[0] >> 24) << 8 | (w[2] & 0xFF) << 16 | (w[1] & 0xFF000000),
        (w[1] >> 16 & 0xFF) | (w[2] >> 24) << 8 | (w[2] & 0xFF0000) | (w[2] >> 8 & 0xFF) << 24,
    };  // b0 g0 r0 b1 | g1 r1 b2 g2 | r2 b3 g3 r3
    std::memcpy(dst, out, 12);
  }
  for (; k < width; ++k, src += 3, dst += 3) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

// One TIFF row into one DIB row: 24-bit pixels turn from red, green, blue
// into blue, green, red; horizontal differencing is undone per sample.
void CopyRow(const std::uint8_t* src, std::uint8_t* dst, std::size_t width, unsigned bit_count,
             std::size_t row_bytes, bool differenced) {
  if (bit_count == 24) {
    SwapRedAndBlue(src, dst, width);
    if (differenced) {
      for (std::size_t k = 3; k < 3 * width; ++k) dst[k] = static_cast<std::uint8_t>(dst[k] + dst[k - 3]);
    }
    return;
  }
  std::memcpy(dst, src, row_bytes);
  if (differenced && bit_count == 8) {
    for (std::size_t k = 1; k < width; ++k) dst[k] = static_cast<std::uint8_t>(dst[k] + dst[k - 1]);
  }
}

void WarnInvalidLzwCode(int code) {
  char message[64];
  std::snprintf(message, sizeof message, text::kInvalidLzwCode, code);
  ShowMessage(message);
}

}  // namespace

bool DecodeStrips(const FileImage& file, const TagValues& tags, unsigned bit_count, std::uint8_t* dib_bits,
                  std::size_t stride) {
  const std::uint64_t height = tags.length;
  const std::uint64_t width = tags.width;
  // A RowsPerStrip of 0 or beyond the picture means one strip, as when absent.
  const std::uint64_t rows_per_strip =
      tags.has_rows_per_strip && tags.rows_per_strip != 0 ? std::min<std::uint64_t>(tags.rows_per_strip, height)
                                                          : height;
  const std::uint64_t strips = (height + rows_per_strip - 1) / rows_per_strip;
  const std::size_t row_bytes = static_cast<std::size_t>((width * bit_count + 7) / 8);
  const bool differenced = tags.predictor == 2;

  if (!tags.strip_offsets.holds(file, strips) || !tags.strip_byte_counts.holds(file, strips)) {
    ShowMessage(text::kBadStripTable);
    return false;
  }
  const std::uint16_t compression = tags.compression;
  if (compression != kNone && compression != kLzw && compression != kPackBits) {
    ShowMessage(compression == kCcitt && bit_count == 1 ? text::kCcitt : text::kUnknownCompression);
    return false;
  }

  GlobalHandle buffer_block;
  std::uint8_t* buffer = nullptr;
  std::unique_ptr<LzwDecoder> lzw;
  if (compression != kNone) {
    buffer_block.reset(GlobalAlloc(GHND, static_cast<std::size_t>(rows_per_strip * row_bytes)));
    if (compression == kLzw) lzw.reset(new (std::nothrow) LzwDecoder);
    if (!buffer_block || (compression == kLzw && !lzw)) {
      ShowMessage(text::kNoMemoryForDecompression);
      return false;
    }
    buffer = static_cast<std::uint8_t*>(GlobalLock(buffer_block.get()));
  }

  bool ok = true;
  for (std::uint64_t i = 0; i < strips && ok; ++i) {
    const std::uint64_t first_row = i * rows_per_strip;
    const std::uint64_t rows = std::min(rows_per_strip, height - first_row);
    const std::size_t needed = static_cast<std::size_t>(rows * row_bytes);
    const std::uint32_t offset = tags.strip_offsets(file, i);
    const std::uint32_t byte_count = tags.strip_byte_counts(file, i);

    const std::uint8_t* rows_data = buffer;
    if (compression == kNone) {
      ok = file.contains(offset, needed);
      rows_data = file.at(offset);
    } else if ((ok = file.contains(offset, byte_count))) {
      std::size_t written;
      if (compression == kLzw) {
        const LzwResult r = lzw->decode(file.at(offset), byte_count, buffer, needed);
        if (r.end == LzwEnd::InvalidCode) WarnInvalidLzwCode(r.invalid_code);
        written = r.written;
      } else {
        written = PackBitsDecode(file.at(offset), byte_count, buffer, needed);
      }
      // What the strip does not fill stays 0.
      std::memset(buffer + written, 0, needed - written);
    }
    if (!ok) {
      ShowMessage(text::kStripOutsideFile);
      break;
    }
    for (std::uint64_t j = 0; j < rows; ++j) {
      const std::uint64_t g = first_row + j;
      CopyRow(rows_data + j * row_bytes, dib_bits + (height - 1 - g) * stride, static_cast<std::size_t>(width),
              bit_count, row_bytes, differenced);
    }
  }
  if (buffer != nullptr) GlobalUnlock(buffer_block.get());
  return ok;
}

}  // namespace korva::tif
