#include "reference_link.h"

namespace korva::test {

using sim::kFrameHeight;
using sim::kFrameRowBytes;

Bytes EncodeLine(const sim::Frame& frame, int line, const ModeParameters& m) {
  Bytes out(1025, 0x40);
  out[0] = 0x01;
  // Pixel positions run on linearly through the frame (into the row above).
  auto px = [&](int p, int c) -> int {
    const std::size_t off = static_cast<std::size_t>((kFrameHeight - 1 - line) * kFrameRowBytes + p * 3 + c);
    return off < frame.bytes.size() ? frame.bytes[off] : 0x30;
  };
  if (m.ModeFlags & kBlackWhite) {
    for (int k = 0; k < m.LineBytes - 1; ++k) {
      const int p = (m.ModeFlags & 1) ? 2 * k : k;
      out[1 + k] = TxSample(px(p, 1) / 2 + px(p, 2) / 4 + px(p, 0) / 4);
    }
  } else {
    const int ends[3] = {m.SegmentEnd1, m.SegmentEnd2, 1025};
    const int comps[3] = {m.FirstComponent, m.SecondComponent, m.ThirdComponent};
    int pos = 1;
    int b = 1;
    for (int seg = 0; seg < 3; ++seg) {
      const bool half = seg == 1 ? (m.ModeFlags & 1) : (m.ModeFlags & 5);
      const int step = half ? 2 : 1;
      for (int p = 0; pos <= ends[seg]; p += step, pos += step, ++b) {
        if (b <= 1024) out[b] = TxSample(px(p, comps[seg]));
      }
    }
  }
  out.resize(m.LineBytes);
  return out;
}

Received DecodeStream(const Bytes& stream, const ModeParameters& m) {
  Received r;
  Bytes buffer(1200, 0x80);
  int rx_line = 0, pos = 0, count = 0, doubling = 1;
  auto store = [&] {
    if (rx_line < 0 || rx_line >= kFrameHeight) return;
    for (int x = 0; x < sim::kFrameWidth; ++x) {
      for (int c = 0; c < 3; ++c) r.frame.at(x, rx_line, c) = buffer[x * 3 + c];
    }
    r.stored[rx_line] = true;
  };
  auto put = [&](std::uint8_t v) {
    if (count == m.SegmentEnd1) {
      pos = m.SecondComponent;
      if (m.ModeFlags & 4) doubling = 0;
    }
    if (count == m.SegmentEnd2) {
      pos = m.ThirdComponent;
      if (m.ModeFlags & 4) doubling = 1;
    }
    if (pos >= 0 && pos < 1200) buffer[pos] = v;
    pos += 3;
    ++count;
  };
  for (std::uint8_t b : stream) {
    if (b == 0xFF) {
      ++r.picture_starts;
      pos = m.FirstComponent;
      count = 0;
      rx_line = 0;
    } else if (b == 0x01) {
      r.line_pixels.push_back(count);
      if ((m.ModeFlags & 2) && count > m.MinLineSamples && rx_line < 255) store(), ++rx_line;
      if (count > m.MinLineSamples && rx_line < 255) store(), ++rx_line;
      pos = m.FirstComponent;
      count = 0;
      doubling = 1;
    } else if (count < 1023) {
      if (m.ModeFlags & kBlackWhite) {
        for (int i = 0; i < ((m.ModeFlags & 1) ? 2 : 1); ++i) {
          if (pos + 2 < 1200) buffer[pos] = buffer[pos + 1] = buffer[pos + 2] = b;
          pos += 3;
          ++count;
        }
      } else {
        put(b);
        if ((m.ModeFlags & 4) && doubling) put(b);
        if (m.ModeFlags & 1) put(b);
      }
    }
  }
  return r;
}

}  // namespace korva::test
