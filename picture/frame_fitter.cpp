// The frame fitter: nearest-neighbour resampling of a 24-bit DIB into the
// frame. Its single-precision constants and truncations decide which source
// pixel each frame pixel shows (an exact 4:3 picture counts as tall, the
// band of a wide one is centred on 255 lines), so they stay as they are.
//
// Bounds: FitDIB refuses a source whose declared rows do not fit into the
// block it was given, every source index is clamped into the source, and
// every frame write is checked against the pixel block (frame and slack).
// A run or band that goes past the top row therefore continues into the
// slack, but never beyond it. The clamp matters in one common case:
// cropping an exact 4:3 picture steps onto the row just above its top in
// the last frame row (0.0029411765 is a hair above 1/340); that frame row
// shows the top source row.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "picture/load_mode.h"
#include "picture/picture.h"
#include "picture/program_message.h"

namespace {

// Single-precision constants, used in double arithmetic.
constexpr double kQuarter = 0.25f;
constexpr double kThird = 0.33333334f;        // 0.3333333432674408
constexpr double kPerRow = 0.00390625f;       // 1/256
constexpr double kPerColumn = 0.0029411765f;  // 0.0029411765281111
constexpr double kThreeQuarters = 0.75f;
constexpr double kHalf = 0.5f;
constexpr double kFourThirds = 1.3333334f;    // 1.3333333730697632

constexpr long long kBlockPixels = korva::kPixelBlockBytes / 3;

// Truncation toward zero, kept inside the range of long long.
long long Trunc(double v) {
  constexpr double kLimit = 4e18;
  if (v != v) return 0;
  if (v >= kLimit) return static_cast<long long>(kLimit);
  if (v <= -kLimit) return -static_cast<long long>(kLimit);
  return static_cast<long long>(v);
}

double Single(double v) { return static_cast<float>(v); }

}  // namespace

namespace korva {

bool FitsAsWide(long long width, long long height) {
  return (static_cast<double>(width) * kQuarter) / (static_cast<double>(height) * kThird) >= 1.0;
}

}  // namespace korva

struct CPicture::Source {
  long long width;
  long long height;
  long long stride;
  const BYTE* pixels;
  bool topDown;

  const BYTE* Pixel(long long row, long long column) const {
    row = std::clamp(row, 0LL, height - 1);
    column = std::clamp(column, 0LL, width - 1);
    if (topDown) row = height - 1 - row;
    return pixels + row * stride + column * 3;
  }
};

namespace {

// Writes pixels at consecutive positions of the pixel block: a row run that
// is longer than the row moves on into the next row and into the slack.
class Run {
 public:
  Run(BYTE* block, long long pixelIndex) : block_(block), index_(pixelIndex) {}
  void Put(const BYTE* pixel) {
    if (index_ >= 0 && index_ < kBlockPixels) std::memcpy(block_ + index_ * 3, pixel, 3);
    ++index_;
  }
  bool PastBlock() const { return index_ >= kBlockPixels; }

 private:
  BYTE* block_;
  long long index_;
};

Run RowRun(BYTE* block, long long row, long long column = 0) {
  return Run(block, row * korva::kFrameWidth + column);
}

}  // namespace

int CPicture::FitDIB(const BITMAPINFOHEADER* header, std::size_t blockBytes, int placeMode, int x, int y,
                     int width) {
  if (header == nullptr || blockBytes < sizeof(BITMAPINFOHEADER)) return 0;
  if (header->biBitCount != 24) {
    korva::ShowProgramMessage(" Bit");
    return 0;
  }
  if (header->biCompression != BI_RGB) {
    korva::ShowProgramMessage(" DIB is Compress");
    return 0;
  }
  const long long w = header->biWidth;
  const long long h = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
  if (w <= 0 || h <= 0) return 0;
  // A 24-bit DIB normally has no colour table; one that does keeps its
  // pixels behind it.
  const unsigned long long offset = sizeof(BITMAPINFOHEADER) + 4ULL * header->biClrUsed;
  const long long stride = ((w * 24 + 31) / 32) * 4;
  if (offset > blockBytes || static_cast<unsigned long long>(h) > (blockBytes - offset) / stride) return 0;

  const Source source{w, h, stride, reinterpret_cast<const BYTE*>(header) + offset, header->biHeight < 0};
  return Resample(source, placeMode, x, y, width);
}

int CPicture::Resample(const Source& src, int placeMode, int x, int y, int width) {
  BYTE* const block = pixels_.get();
  const double W = static_cast<double>(src.width);
  const double H = static_cast<double>(src.height);
  constexpr int kColumns = korva::kFrameWidth;
  constexpr int kRows = korva::kFrameHeight;

  if (placeMode != 0) {
    if (width <= 0) return 0;
    const double s = Single(W / width);
    const long long placedRows = Trunc(H / s);
    if (placedRows <= 0) return 0;
    // Frame row of step j is 256 - placedRows - y + j; the top row (255)
    // is never written by a placement.
    const long long base = kRows - placedRows - y;
    const long long jFirst = std::max(0LL, -base);
    const long long jLast = std::min(placedRows - 1, kRows - 2 - base);
    const long long iFirst = std::max(0LL, -static_cast<long long>(x));
    const long long iLast = std::min(static_cast<long long>(width) - 1, kColumns - 1 - static_cast<long long>(x));
    for (long long j = jFirst; j <= jLast; ++j) {
      const long long sourceRow = Trunc(j * s);
      Run run = RowRun(block, base + j, x + iFirst);
      for (long long i = iFirst; i <= iLast; ++i) run.Put(src.Pixel(sourceRow, Trunc(i * s)));
    }
    return 1;
  }

  const bool wide = korva::FitsAsWide(src.width, src.height);
  switch (korva::LoadMode) {
    case korva::kLoadWhole:
      std::memset(block, korva::kFrameFill, korva::kFrameBytes);
      if (!wide) {
        // Bars left and right; each row run may spill into the next row.
        const double sy = H * kPerRow;
        const long long q = (4 * src.height) / 3;
        const double xoff = ((q - W) / sy) * kHalf;
        for (int row = 0; row < kRows; ++row) {
          const long long sourceRow = Trunc(row * sy);
          Run run = RowRun(block, row, Trunc(xoff));
          for (long long i = 0; i * sy < W && !run.PastBlock(); ++i) run.Put(src.Pixel(sourceRow, Trunc(i * sy)));
        }
      } else {
        // Bars above and below, the band centred on 255 lines.
        const double sx = Single(W * kPerColumn);
        const long long p = (3 * src.width) / 4;
        const double yoff = Single(((p - H) / sx) * kHalf);
        long long row = Trunc(yoff);
        for (long long step = 0; step * sx < H; ++step, ++row) {
          Run run = RowRun(block, row);
          if (run.PastBlock()) break;
          const long long sourceRow = Trunc(step * sx);
          for (int i = 0; i < kColumns; ++i) run.Put(src.Pixel(sourceRow, Trunc(i * sx)));
        }
      }
      return 1;

    case korva::kLoadCrop:
      if (!wide) {
        const double s = W * kPerColumn;
        const double off = (H - W * kThreeQuarters) * kHalf;
        for (int row = 0; row < kRows; ++row) {
          const long long sourceRow = Trunc(row * s + off);
          Run run = RowRun(block, row);
          for (int i = 0; i < kColumns; ++i) run.Put(src.Pixel(sourceRow, Trunc(i * s)));
        }
      } else {
        const double s = H * kPerRow;
        const long long xs = Trunc((W - H * kFourThirds) * kHalf);
        for (int row = 0; row < kRows; ++row) {
          const long long sourceRow = Trunc(row * s);
          Run run = RowRun(block, row);
          for (int i = 0; i < kColumns; ++i) run.Put(src.Pixel(sourceRow, xs + Trunc(i * s)));
        }
      }
      return 1;

    case korva::kLoadStretch: {
      const double sy = H * kPerRow;
      const double sx = W * kPerColumn;
      for (int row = 0; row < kRows; ++row) {
        const long long sourceRow = Trunc(row * sy);
        Run run = RowRun(block, row);
        for (int i = 0; i < kColumns; ++i) run.Put(src.Pixel(sourceRow, Trunc(i * sx)));
      }
      return 1;
    }

    default:
      return 0;
  }
}
