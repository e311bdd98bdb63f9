// A file opened for one call of the library, read or written in bulk.
#pragma once

#include <cstdint>

namespace korva::dib {

class File {
 public:
  enum class Mode { Read, Create };
  File(const char* path, Mode mode);
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool isOpen() const { return fd_ >= 0; }
  // Reads until `bytes` are in or the file ends; returns how many came.
  std::uint64_t read(void* buffer, std::uint64_t bytes);
  // Returns how many bytes went out before an error.
  std::uint64_t write(const void* buffer, std::uint64_t bytes);
  bool seekTo(std::uint64_t position);
  bool seekBy(std::int64_t offset);
  std::uint64_t position() const;
  std::uint64_t size() const;
  // Bytes between the position and the end of the file.
  std::uint64_t remaining() const;

 private:
  int fd_;
};

}  // namespace korva::dib
