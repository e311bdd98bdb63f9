// ConvertJPGInfo: the header of a JPEG file, and the orientation from its
// EXIF block. The block is a small TIFF structure inside the APP1 marker;
// of it only the first directory's Orientation entry is read.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "korva/jpg.h"
#include "libjpg/jpg_errors.h"
#include "libjpg/jpg_source.h"

namespace {

constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kTypeShort = 3;
constexpr unsigned char kExifStart[] = {'E', 'x', 'i', 'f', 0, 0};

// Numbers of the TIFF structure in its byte order; reads outside give 0.
class Tiff {
 public:
  Tiff(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    bigEndian_ = size >= 2 && data[0] == 'M' && data[1] == 'M';
  }
  bool Valid() const {
    const bool order = size_ >= 2 && data_[0] == data_[1] && (data_[0] == 'I' || data_[0] == 'M');
    return order && U16(2) == 42;
  }
  unsigned U16(std::uint64_t at) const {
    if (at + 2 > size_) return 0;
    const std::uint8_t* p = data_ + at;
    return bigEndian_ ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]);
  }
  std::uint32_t U32(std::uint64_t at) const {
    return bigEndian_ ? (std::uint32_t{U16(at)} << 16 | U16(at + 2)) : (std::uint32_t{U16(at + 2)} << 16 | U16(at));
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool bigEndian_;
};

bool IsExif(const std::uint8_t* data, std::size_t size) {
  return size >= sizeof kExifStart && std::memcmp(data, kExifStart, sizeof kExifStart) == 0;
}

int OrientationOfExif(const std::uint8_t* data, std::size_t size) {
  const Tiff tiff(data + sizeof kExifStart, size - sizeof kExifStart);
  if (!tiff.Valid()) return 1;
  const std::uint64_t directory = tiff.U32(4);
  const unsigned entries = tiff.U16(directory);
  for (unsigned i = 0; i < entries; ++i) {
    const std::uint64_t entry = directory + 2 + 12ull * i;
    if (tiff.U16(entry) != kOrientationTag) continue;
    const unsigned value = tiff.U16(entry + 8);
    return tiff.U16(entry + 2) == kTypeShort && value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

struct Job {
  jpeg_decompress_struct cinfo{};
  korva_jpg::ErrorManager errors{};
  korva_jpg::FileSource source;
};

// Runs libjpeg; a fatal error comes back here through longjmp.
bool ReadHeader(Job* job, JPGInfo* info) {
  jpeg_decompress_struct& cinfo = job->cinfo;
  if (setjmp(job->errors.jump) != 0) return false;
  jpeg_create_decompress(&cinfo);
  job->source.Attach(&cinfo);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  info->width = cinfo.image_width;
  info->height = cinfo.image_height;
  info->orientation = 1;
  for (jpeg_saved_marker_ptr marker = cinfo.marker_list; marker != nullptr; marker = marker->next) {
    if (IsExif(marker->data, marker->data_length)) {
      info->orientation = OrientationOfExif(marker->data, marker->data_length);
      break;
    }
  }
  return true;
}

}  // namespace

BOOL ConvertJPGInfo(const char* path, JPGInfo* info) {
  if (path == nullptr || info == nullptr) return FALSE;
  Job job;
  if (!job.source.Open(path)) return FALSE;
  korva_jpg::UseErrorManager(reinterpret_cast<j_common_ptr>(&job.cinfo), job.errors);
  JPGInfo read{};
  const bool ok = ReadHeader(&job, &read);
  jpeg_destroy_decompress(&job.cinfo);
  if (ok) *info = read;
  return ok ? TRUE : FALSE;
}
