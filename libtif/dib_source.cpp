/*
 * Turns a caller's DIB into a picture of 1, 4, 8 or 24 bits that the TIFF writer can read row by
 * row, and picks its TIFF photometric value. open locks the caller's DIB through adopt, which
 * caches the header facts that the accessors return and checks them against the block's size; each
 * needed conversion then goes through replace, which drops the current lock, keeps the new block
 * in converted_ and adopts it. Only one block is locked at a time; release and the destructor undo
 * that lock.
 */
#include "libtif/dib_source.h"

#include <cstdlib>

#include "korva/dib.h"
#include "libtif/messages.h"

namespace korva::tif {

namespace {

// Sums the three channels, 0 to 765: 0 only for black and 765 only for pure white.
unsigned Brightness(const RGBQUAD& c) { return unsigned{c.rgbRed} + c.rgbGreen + c.rgbBlue; }

}  // namespace

DibSource::~DibSource() { release(); }

void DibSource::release() {
  if (header_ != nullptr) GlobalUnlock(current_);
  header_ = nullptr;
  current_ = nullptr;
}

bool DibSource::adopt(HDIB dib) {
  release();
  // Taken before locking, so the checks below can compare offsets with the block's real size.
  const std::size_t block_size = GlobalSize(dib);
  auto* base = static_cast<std::uint8_t*>(GlobalLock(dib));
  if (base == nullptr) return false;
  current_ = dib;
  header_ = reinterpret_cast<const BITMAPINFOHEADER*>(base);
  // Checked only after current_ and header_ are set, so a later release still unlocks the block.
  if (block_size < sizeof(BITMAPINFOHEADER)) {
    ShowMessage(text::kBitmapError);
    return false;
  }
  color_count_ = GetColorsInPalette(base);
  colors_ = reinterpret_cast<const RGBQUAD*>(base + sizeof(BITMAPINFOHEADER));
  bits_ = GetDIBBits(base);
  bit_count_ = header_->biBitCount;
  width_ = header_->biWidth > 0 ? static_cast<std::uint32_t>(header_->biWidth) : 0;
  height_ = static_cast<std::uint32_t>(std::labs(header_->biHeight));
  // Example: 24 bits and width 3 give a stride of (72 + 31) / 32 × 4 = 12 bytes, of which rowBytes
  // counts (72 + 7) / 8 = 9.
  stride_ = static_cast<std::size_t>((std::uint64_t{bit_count_} * width_ + 31) / 32 * 4);
  row_bytes_ = static_cast<std::size_t>((std::uint64_t{bit_count_} * width_ + 7) / 8);
  const std::uint64_t pixel_offset = static_cast<std::uint64_t>(bits_ - base);
  // RLE pictures are unpacked before their rows are read.
  const bool compressed = header_->biCompression == BI_RLE8 || header_->biCompression == BI_RLE4;
  // An RLE block holds fewer bytes than stride × height, so its rows are not measured here.
  const std::uint64_t pixel_bytes = compressed ? 0 : std::uint64_t{stride_} * height_;
  const std::uint64_t colors_end = sizeof(BITMAPINFOHEADER) + 4ull * color_count_;
  // Only 40-byte headers are checked; open turns the others away with its own message.
  // pixel_offset is compared with block_size first, so the subtraction cannot wrap.
  if (header_->biSize == sizeof(BITMAPINFOHEADER) &&
      (width_ == 0 || height_ == 0 || colors_end > pixel_offset || pixel_offset > block_size ||
       pixel_bytes > block_size - pixel_offset)) {
    ShowMessage(text::kBitmapError);
    return false;
  }
  return true;
}

bool DibSource::replace(HDIB converted, const char* message) {
  if (converted == nullptr) {
    ShowMessage(message);
    return false;
  }
  // The current picture may be the intermediate in converted_, so its lock is dropped before the
  // holder takes the new block.
  release();
  converted_.reset(converted);
  return adopt(converted);
}

bool DibSource::open(HDIB dib) {
  if (!adopt(dib)) return false;
  if (header_->biSize != sizeof(BITMAPINFOHEADER)) {
    ShowMessage(text::kOs2Bitmap);
    return false;
  }
  // Taken from the caller's header, before any conversion replaces it.
  top_down_ = header_->biHeight < 0;
  // RLE first: adopt then refreshes bit_count_, so the 16- and 32-bit checks below see the
  // unpacked picture.
  if (header_->biCompression == BI_RLE8 || header_->biCompression == BI_RLE4) {
    if (!replace(RLEtoDIB(current_), text::kRleError)) return false;
  }
  if (bit_count_ == 16 && !replace(DIB16To24(current_), text::k16BitError)) return false;
  if (bit_count_ == 32 && !replace(DIB32To24(current_), text::k32BitError)) return false;

  switch (bit_count_) {
    case 1: {
      const unsigned b = color_count_ > 0 ? Brightness(colors_[0]) : 0;
      const unsigned c = color_count_ > 1 ? Brightness(colors_[1]) : 0;
      // Example: a table of black then white gives BlackIsZero, white then black gives
      // WhiteIsZero; black then dark blue is widened to a 4-bit palette picture.
      if (b == 0 && c == 765) {
        photometric_ = kBlackIsZero;
      } else if (b == 765 && c == 0) {
        photometric_ = kWhiteIsZero;
      } else {
        ShowMessage(text::kColoredBilevel);
        if (!replace(DIB1To4(current_), text::kBitmapError)) return false;
        photometric_ = kPalette;
      }
      return true;
    }
    case 4:
    case 8: photometric_ = kPalette; return true;
    case 24: photometric_ = kRgb; return true;
    default: ShowMessage(text::kBitmapError); return false;
  }
}

}  // namespace korva::tif
