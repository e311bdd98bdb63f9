// Any file through the station form's preview reader: it either refuses
// with its message and hands back nothing, or hands back a header block and
// bits that the file really held.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "station/read_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  korva::BmpPicture picture;
  const char* message = korva::ReadBmp(file, picture);
  std::fclose(file);
  if (message != nullptr) {
    if (!picture.Empty() || !picture.bits.empty()) std::abort();
    return 0;
  }
  if (14 + picture.header.size() + picture.bits.size() > size) std::abort();
  // Touch every byte handed back.
  unsigned sum = 0;
  for (std::uint8_t b : picture.header) sum += b;
  for (std::uint8_t b : picture.bits) sum += b;
  return static_cast<int>(sum & 0);
}
