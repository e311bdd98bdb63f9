#include "libtif/packbits_codec.h"

#include <algorithm>
#include <cstring>

namespace korva::tif {

std::size_t PackBitsDecode(const std::uint8_t* in, std::size_t in_size, std::uint8_t* out, std::size_t out_size) {
  std::size_t i = 0;
  std::size_t o = 0;
  while (i < in_size && o < out_size) {
    const unsigned n = in[i++];
    if (n == 128) continue;
    if (n > 128) {
      if (i == in_size) break;
      const std::size_t count = std::min<std::size_t>(257 - n, out_size - o);
      std::memset(out + o, in[i++], count);
      o += count;
    } else {
      const std::size_t count = std::min({std::size_t{n} + 1, in_size - i, out_size - o});
      std::memcpy(out + o, in + i, count);
      i += n + 1;
      o += count;
    }
  }
  return o;
}

// Literal runs cost one header byte each, and at most every third byte
// starts one: a single byte between two replicate runs of two.
std::size_t PackBitsEncodedBound(std::size_t size) { return size + size / 3 + 2; }

std::size_t PackBitsEncodeRow(const std::uint8_t* row, std::size_t size, std::uint8_t* out) {
  std::uint8_t* o = out;
  std::size_t i = 0;
  while (i < size) {
    std::size_t run = 1;
    while (i + run < size && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      *o++ = static_cast<std::uint8_t>(1 - static_cast<int>(run));
      *o++ = row[i];
      i += run;
      continue;
    }
    // A literal run goes on until two equal bytes start a replicate run.
    const std::size_t start = i;
    while (i < size && i - start < 128 && !(i + 1 < size && row[i] == row[i + 1])) ++i;
    const std::size_t count = i - start;
    *o++ = static_cast<std::uint8_t>(count - 1);
    std::memcpy(o, row + start, count);
    o += count;
  }
  return static_cast<std::size_t>(o - out);
}

}  // namespace korva::tif
