// ConvertDIBtoTIFEx: a DIB as a little-endian baseline TIFF file in strips,
// uncompressed, LZW or PackBits.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "korva/tif.h"
#include "libtif/dib_source.h"
#include "libtif/directory_writer.h"
#include "libtif/little_endian.h"
#include "libtif/lzw_codec.h"
#include "libtif/messages.h"
#include "libtif/output_file.h"
#include "libtif/packbits_codec.h"
#include "libtif/progress_dialog.h"
#include "platform/cursor.h"
#include "platform/global_memory.h"

namespace korva::tif {

namespace {

// A block that stays locked for the length of a scope; null when it could
// not be allocated.
class LockedBlock {
 public:
  explicit LockedBlock(std::uint64_t size)
      : handle_(size <= SIZE_MAX ? GlobalAlloc(GHND, static_cast<std::size_t>(size)) : nullptr),
        data_(static_cast<std::uint8_t*>(GlobalLock(handle_.get()))) {}
  ~LockedBlock() {
    if (data_ != nullptr) GlobalUnlock(handle_.get());
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;
  std::uint8_t* get() const { return data_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  GlobalHandle handle_;
  std::uint8_t* data_;
};

class StripWriter {
 public:
  StripWriter(const DibSource& dib, DWORD compression, DWORD strip_size_kb)
      : dib_(dib), compression_(compression) {
    const std::uint64_t row_bytes = dib.rowBytes();
    rows_per_strip_ = std::max<std::uint64_t>(1, std::uint64_t{strip_size_kb} * 1024 / row_bytes);
    rows_per_strip_ = std::min<std::uint64_t>(rows_per_strip_, UINT32_MAX);
    strips_ = (dib.height() + rows_per_strip_ - 1) / rows_per_strip_;
  }

  bool write(const char* path);

 private:
  bool writeStrips(OutputFile& file, ProgressDialog& progress, std::uint8_t* offsets, std::uint8_t* byte_counts);
  bool writeStrip(OutputFile& file, const std::uint8_t* rows, std::uint64_t row_count, std::uint8_t* encoded,
                  LzwEncoderTable* table, std::uint64_t& written);
  void finish(OutputFile& file, const std::uint8_t* offsets, const std::uint8_t* byte_counts);

  const DibSource& dib_;
  DWORD compression_;
  std::uint64_t rows_per_strip_ = 1;
  std::uint64_t strips_ = 0;
};

bool StripWriter::write(const char* path) {
  ProgressDialog progress;
  OutputFile file;
  if (!file.create(path)) {
    ShowMessage(text::kCannotCreate);
    return false;
  }
  const std::uint8_t header[8] = {'I', 'I', 42, 0, 0, 0, 0, 0};
  if (!file.write(header, sizeof header)) {
    ShowMessage(text::kHeaderWriteError);
    return false;
  }
  LockedBlock offsets(4 * strips_);
  LockedBlock byte_counts(4 * strips_);
  if (!offsets || !byte_counts) {
    ShowMessage(text::kNoMemoryForConversion);
    return false;
  }
  ShowWaitCursor();
  const bool strips_ok = writeStrips(file, progress, offsets.get(), byte_counts.get());
  finish(file, offsets.get(), byte_counts.get());
  file.close();
  const bool ok = strips_ok && !file.failed();
  if (!ok) ShowMessage(text::kWriteError);
  ShowArrowCursor();
  return ok;
}

bool StripWriter::writeStrips(OutputFile& file, ProgressDialog& progress, std::uint8_t* offsets,
                              std::uint8_t* byte_counts) {
  const std::size_t row_bytes = dib_.rowBytes();
  const std::uint32_t height = dib_.height();
  // No strip holds more rows than the picture has.
  const std::uint64_t buffer_rows = std::min<std::uint64_t>(rows_per_strip_, height);
  LockedBlock rows(buffer_rows * row_bytes);
  if (!rows) {
    ShowMessage(text::kNoMemoryForConversion);
    return false;
  }
  // Room for the worst case of each encoder.
  std::uint64_t encoded_size = 0;
  if (compression_ == TIF_COMPRESSION_LZW) encoded_size = LzwEncodedBound(buffer_rows * row_bytes);
  if (compression_ == TIF_COMPRESSION_PACKBITS) encoded_size = buffer_rows * PackBitsEncodedBound(row_bytes);
  LockedBlock encoded(encoded_size);
  if (!encoded) {
    ShowMessage(text::kNoMemoryForDecompression);
    return false;
  }
  LockedBlock table_storage(compression_ == TIF_COMPRESSION_LZW ? LzwEncoderTable::kBytes : 0);
  if (!table_storage) {
    ShowMessage(text::kNoMemoryForLzwTable);
    return false;
  }
  LzwEncoderTable table(table_storage.get());

  std::uint32_t g = 0;
  for (std::uint64_t strip = 0; strip < strips_; ++strip) {
    const std::uint64_t row_count = std::min<std::uint64_t>(rows_per_strip_, height - g);
    for (std::uint64_t j = 0; j < row_count; ++j, ++g) {
      std::memcpy(rows.get() + j * row_bytes, dib_.row(g), row_bytes);
      if (dib_.bitCount() == 24) {
        std::uint8_t* p = rows.get() + j * row_bytes;
        for (std::size_t k = 0; k < row_bytes; k += 3) std::swap(p[k], p[k + 2]);
      }
      progress.showPercent(static_cast<unsigned>((std::uint64_t{g} + 1) * 100 / height));
    }
    const std::uint64_t offset = file.position();
    std::uint64_t written = 0;
    if (!writeStrip(file, rows.get(), row_count, encoded.get(), &table, written)) return false;
    if (file.position() > UINT32_MAX) return false;
    PutU32(offsets + 4 * strip, offset);
    PutU32(byte_counts + 4 * strip, written);
  }
  return true;
}

bool StripWriter::writeStrip(OutputFile& file, const std::uint8_t* rows, std::uint64_t row_count,
                             std::uint8_t* encoded, LzwEncoderTable* table, std::uint64_t& written) {
  const std::size_t row_bytes = dib_.rowBytes();
  const auto size = static_cast<std::size_t>(row_count * row_bytes);
  switch (compression_) {
    case TIF_COMPRESSION_NONE:
      written = size;
      return file.write(rows, size);
    case TIF_COMPRESSION_LZW:
      written = LzwEncode(rows, size, encoded, *table);
      return file.write(encoded, written);
    case TIF_COMPRESSION_PACKBITS:
      written = 0;
      for (std::uint64_t j = 0; j < row_count; ++j) {
        written += PackBitsEncodeRow(rows + j * row_bytes, row_bytes, encoded + written);
      }
      return file.write(encoded, written);
    default:
      ShowMessage(compression_ == TIF_COMPRESSION_CCITT && dib_.bitCount() == 1 ? text::kCcitt
                                                                               : text::kUnknownCompression);
      compression_ = TIF_COMPRESSION_NONE;
      return false;
  }
}

void StripWriter::finish(OutputFile& file, const std::uint8_t* offsets, const std::uint8_t* byte_counts) {
  if (file.position() % 2 != 0) {
    const std::uint8_t pad = 0;
    file.write(&pad, 1);
  }
  const std::uint64_t directory = file.position();
  DirectoryValues v;
  v.width = dib_.width();
  v.height = dib_.height();
  v.bit_count = dib_.bitCount();
  v.compression = static_cast<std::uint16_t>(compression_);
  v.photometric = dib_.photometric();
  v.rows_per_strip = static_cast<std::uint32_t>(rows_per_strip_);
  v.strips = static_cast<std::uint32_t>(strips_);
  v.strip_offsets = offsets;
  v.strip_byte_counts = byte_counts;
  v.x_pels_per_meter = dib_.xPelsPerMeter();
  v.y_pels_per_meter = dib_.yPelsPerMeter();
  v.colors = dib_.colors();
  v.color_count = dib_.colorCount();
  FormatDateTime(v.date_time);
  if (directory > UINT32_MAX || !WriteDirectory(file, v)) return;
  std::uint8_t where[4];
  PutU32(where, directory);
  file.writeAt(4, where, sizeof where);
}

}  // namespace

}  // namespace korva::tif

using namespace korva::tif;

extern "C" BOOL ConvertDIBtoTIFEx(const char* path, HDIB dib, TIFStruct* options) {
  if (dib == nullptr) {
    ShowMessage(text::kNoDib);
    return FALSE;
  }
  if (options == nullptr) {
    ShowMessage(text::kNoRecord);
    return FALSE;
  }
  DibSource source;
  if (!source.open(dib)) return FALSE;
  options->dwBitCount = source.bitCount();
  StripWriter writer(source, options->dwCompression, options->dwStripSize);
  return writer.write(path) ? TRUE : FALSE;
}
