// PCX run-length coding: a byte below 0xC0 stands for itself; a byte of
// 0xC0 or more repeats the byte after it (its low six bits) times.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace korva::pcx {

// Hands out the plane lines of a file's data area in order, whether the
// data is raw or RLE: the whole area is one stream. Past the end of the data
// it hands out zeros, so a short or damaged file never leads outside it.
class LineSource {
 public:
  LineSource(const BYTE* data, std::size_t size, bool rle) : data_(data), size_(size), rle_(rle) {}

  // The next count bytes of the stream.
  void read(BYTE* out, std::size_t count);
  void skip(std::size_t count);

 private:
  void decode(BYTE* out, std::size_t count);

  const BYTE* data_;
  std::size_t size_;
  bool rle_;
  std::size_t pos_ = 0;
  std::size_t run_ = 0;  // repeats of run_value_ still owed
  BYTE run_value_ = 0;
};

// Encodes one scan line into out, which must hold 2 x count bytes; returns
// the encoded length. Runs never reach beyond the line.
std::size_t EncodeLine(const BYTE* line, std::size_t count, BYTE* out);

}  // namespace korva::pcx
