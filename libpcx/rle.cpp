#include "libpcx/rle.h"

#include <algorithm>
#include <cstring>

namespace korva::pcx {

namespace {

constexpr BYTE kRunMark = 0xC0;
constexpr std::size_t kLongestRun = 63;

}  // namespace

void LineSource::read(BYTE* out, std::size_t count) {
  if (rle_) {
    decode(out, count);
    return;
  }
  const std::size_t available = pos_ < size_ ? std::min(count, size_ - pos_) : 0;
  std::memcpy(out, data_ + pos_, available);
  std::memset(out + available, 0, count - available);
  pos_ += available;
}

void LineSource::skip(std::size_t count) {
  if (!rle_) {
    pos_ += std::min(count, size_ - std::min(pos_, size_));
    return;
  }
  while (count > 0) {
    if (run_ > 0) {
      const std::size_t n = std::min(run_, count);
      run_ -= n;
      count -= n;
      continue;
    }
    if (pos_ >= size_) return;
    const BYTE b = data_[pos_++];
    if (b < kRunMark) {
      --count;
    } else if (pos_ < size_) {
      run_ = b & 0x3F;  // what the skip leaves of it, the next read gets
      run_value_ = data_[pos_++];
    }
  }
}

void LineSource::decode(BYTE* out, std::size_t count) {
  // Locals, not members, in the loops: stores through out may alias any
  // member and would force it to be reloaded for every byte.
  const BYTE* const data = data_;
  const std::size_t size = size_;
  std::size_t pos = pos_;
  while (count > 0) {
    if (run_ > 0) {
      const std::size_t n = std::min(run_, count);
      std::memset(out, run_value_, n);
      out += n;
      count -= n;
      run_ -= n;
      continue;
    }
    if (pos >= size) {
      std::memset(out, 0, count);
      break;
    }
    // A stretch of single bytes up to the next run mark.
    const std::size_t limit = std::min(count, size - pos);
    std::size_t n = 0;
    while (n < limit && data[pos + n] < kRunMark) {
      out[n] = data[pos + n];
      ++n;
    }
    out += n;
    count -= n;
    pos += n;
    if (n == limit) continue;
    const BYTE mark = data[pos++];
    if (pos < size) {
      run_ = mark & 0x3F;
      run_value_ = data[pos++];
    }
  }
  pos_ = pos;
}

std::size_t EncodeLine(const BYTE* line, std::size_t count, BYTE* out) {
  BYTE* const start = out;
  std::size_t i = 0;
  while (i < count) {
    const BYTE value = line[i];
    std::size_t run = 1;
    while (run < kLongestRun && i + run < count && line[i + run] == value) ++run;
    if (run > 1 || value >= kRunMark) *out++ = static_cast<BYTE>(kRunMark + run);
    *out++ = value;
    i += run;
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace korva::pcx
