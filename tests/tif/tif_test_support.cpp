#include "tif_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/global_memory.h"

namespace tif_test {

std::string CommandOutput(const std::string& command) {
  const std::vector<unsigned char> out = korva::test::CommandOutput(command);
  return {out.begin(), out.end()};
}

TiffBuilder::TiffBuilder(bool big_endian) : big_endian_(big_endian), data_(8, 0) {
  data_[0] = data_[1] = big_endian ? 'M' : 'I';
  put16(data_, 2, 42);
}

void TiffBuilder::put16(Bytes& out, std::size_t at, std::uint32_t v) const {
  out[at + (big_endian_ ? 1 : 0)] = static_cast<std::uint8_t>(v);
  out[at + (big_endian_ ? 0 : 1)] = static_cast<std::uint8_t>(v >> 8);
}

void TiffBuilder::put32(Bytes& out, std::size_t at, std::uint32_t v) const {
  put16(out, at + (big_endian_ ? 2 : 0), v & 0xFFFF);
  put16(out, at + (big_endian_ ? 0 : 2), v >> 16);
}

std::uint32_t TiffBuilder::append(const Bytes& bytes) {
  if (data_.size() % 2 != 0) data_.push_back(0);
  const auto at = static_cast<std::uint32_t>(data_.size());
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  return at;
}

std::uint32_t TiffBuilder::appendShorts(const std::vector<std::uint16_t>& values) {
  Bytes b(2 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) put16(b, 2 * i, values[i]);
  return append(b);
}

std::uint32_t TiffBuilder::appendLongs(const std::vector<std::uint32_t>& values) {
  Bytes b(4 * values.size());
  for (std::size_t i = 0; i < values.size(); ++i) put32(b, 4 * i, values[i]);
  return append(b);
}

std::uint32_t TiffBuilder::appendRational(std::uint32_t numerator, std::uint32_t denominator) {
  return appendLongs({numerator, denominator});
}

TiffBuilder& TiffBuilder::entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
  const std::size_t at = entries_.size();
  entries_.resize(at + 12);
  put16(entries_, at, tag);
  put16(entries_, at + 2, type);
  put32(entries_, at + 4, count);
  if (type == kShort && count == 1) {
    put16(entries_, at + 8, value);
  } else {
    put32(entries_, at + 8, value);
  }
  ++entry_count_;
  return *this;
}

TiffBuilder& TiffBuilder::strips(const std::vector<Bytes>& strips, std::uint16_t type) {
  std::vector<std::uint32_t> offsets, counts;
  for (const Bytes& s : strips) {
    offsets.push_back(append(s));
    counts.push_back(static_cast<std::uint32_t>(s.size()));
  }
  const auto n = static_cast<std::uint32_t>(strips.size());
  auto table = [&](std::uint16_t tag, const std::vector<std::uint32_t>& values) {
    if (n == 1) return entry(tag, type, 1, values[0]);
    if (type == kShort) {
      std::vector<std::uint16_t> shorts(values.begin(), values.end());
      return entry(tag, type, n, appendShorts(shorts));
    }
    return entry(tag, type, n, appendLongs(values));
  };
  table(273, offsets);
  table(279, counts);
  return *this;
}

Bytes TiffBuilder::build() const {
  Bytes out = data_;
  if (out.size() % 2 != 0) out.push_back(0);
  const auto ifd = static_cast<std::uint32_t>(out.size());
  out.resize(out.size() + 2);
  put16(out, ifd, entry_count_);
  out.insert(out.end(), entries_.begin(), entries_.end());
  out.resize(out.size() + 4, 0);
  put32(out, 4, ifd);
  return out;
}

TiffBuilder PlainTiff(std::uint32_t width, std::uint32_t height, std::uint16_t bits, std::uint16_t samples,
                      std::uint16_t photometric, const std::vector<Bytes>& strips, std::uint32_t rows_per_strip,
                      bool big_endian) {
  TiffBuilder b(big_endian);
  b.longEntry(256, width).longEntry(257, height);
  if (samples == 3) {
    b.entry(258, kShort, 3, b.appendShorts({bits, bits, bits}));
  } else {
    b.shortEntry(258, bits);
  }
  b.shortEntry(262, photometric).shortEntry(277, samples);
  if (rows_per_strip != 0) b.longEntry(278, rows_per_strip);
  b.strips(strips);
  return b;
}

Bytes LiteralLzw(const Bytes& bytes) {
  Bytes out;
  std::uint64_t acc = 0;
  unsigned bits = 0;
  auto put = [&](unsigned code, unsigned width) {
    acc = (acc << width) | code;
    bits += width;
    while (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<std::uint8_t>(acc >> bits));
    }
  };
  auto width_for = [](unsigned next) { return next >= 2047 ? 12u : next >= 1023 ? 11u : next >= 511 ? 10u : 9u; };
  unsigned next = 258;
  bool first = true;
  put(256, 9);
  for (std::uint8_t b : bytes) {
    put(b, width_for(next));
    if (!first) ++next;
    first = false;
    if (next == 4094) {
      put(256, width_for(next));
      next = 258;
      first = true;
    }
  }
  put(257, width_for(next));
  if (bits > 0) out.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
  return out;
}

Bytes NineBitCodes(const std::vector<unsigned>& codes) {
  Bytes out((codes.size() * 9 + 7) / 8, 0);
  std::size_t bit = 0;
  for (unsigned code : codes) {
    for (int i = 8; i >= 0; --i, ++bit) {
      if ((code >> i) & 1) out[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
    }
  }
  return out;
}

Bytes DibView::row(int y) const {
  const std::size_t row_bytes = (header.biBitCount * static_cast<std::size_t>(header.biWidth) + 7) / 8;
  const std::size_t stored = static_cast<std::size_t>(header.biHeight - 1 - y);
  auto first = bits.begin() + static_cast<std::ptrdiff_t>(stored * stride());
  return Bytes(first, first + static_cast<std::ptrdiff_t>(row_bytes));
}

DibView TakeDib(HDIB dib) {
  DibView v;
  if (dib == nullptr) return v;
  v.block_size = GlobalSize(dib);
  const auto* base = static_cast<const std::uint8_t*>(GlobalLock(dib));
  std::memcpy(&v.header, base, sizeof v.header);
  const std::size_t colors = v.header.biClrUsed;
  v.colors.resize(colors);
  if (colors > 0) std::memcpy(v.colors.data(), base + 40, 4 * colors);
  const std::size_t offset = 40 + 4 * colors;
  v.bits.assign(base + offset, base + v.block_size);
  GlobalUnlock(dib);
  GlobalFree(dib);
  return v;
}

HDIB MakeDib(int width, const std::vector<Bytes>& rows_top_down, WORD bit_count, const std::vector<RGBQUAD>& colors,
             LONG pels_per_meter) {
  const int height = static_cast<int>(rows_top_down.size());
  const std::size_t stride = (bit_count * static_cast<std::size_t>(width) + 31) / 32 * 4;
  const std::size_t offset = 40 + 4 * colors.size();
  HDIB dib = GlobalAlloc(GHND, offset + stride * static_cast<std::size_t>(height));
  auto* base = static_cast<std::uint8_t*>(GlobalLock(dib));
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bit_count;
  h.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
  h.biXPelsPerMeter = h.biYPelsPerMeter = pels_per_meter;
  h.biClrUsed = static_cast<DWORD>(colors.size());
  std::memcpy(base, &h, sizeof h);
  if (!colors.empty()) std::memcpy(base + 40, colors.data(), 4 * colors.size());
  for (int y = 0; y < height; ++y) {
    const Bytes& row = rows_top_down[static_cast<std::size_t>(y)];
    if (row.size() > stride) std::abort();
    std::memcpy(base + offset + static_cast<std::size_t>(height - 1 - y) * stride, row.data(), row.size());
  }
  GlobalUnlock(dib);
  return dib;
}

Bytes PseudoRandom(std::size_t size, std::uint32_t seed) {
  Bytes out(size);
  std::uint32_t x = seed * 2654435761u + 1;
  for (auto& b : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<std::uint8_t>(x >> 24);
  }
  return out;
}

}  // namespace tif_test
