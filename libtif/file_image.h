// A TIFF file read into memory, with numbers read in the file's byte order.
// Reads outside the file give 0, so a damaged file is never read past its end.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva::tif {

class FileImage {
 public:
  FileImage(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void setBigEndian(bool big_endian) { big_endian_ = big_endian; }
  std::size_t size() const { return size_; }
  const std::uint8_t* at(std::uint64_t pos) const { return data_ + pos; }

  bool contains(std::uint64_t pos, std::uint64_t length) const { return pos <= size_ && length <= size_ - pos; }

  std::uint16_t u16(std::uint64_t pos) const {
    if (!contains(pos, 2)) return 0;
    const std::uint8_t* p = data_ + pos;
    return big_endian_ ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
  }

  std::uint32_t u32(std::uint64_t pos) const {
    if (!contains(pos, 4)) return 0;
    const std::uint8_t* p = data_ + pos;
    return big_endian_ ? std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3]
                       : std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  bool big_endian_ = false;
};

}  // namespace korva::tif
