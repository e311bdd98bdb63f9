// The file the writer creates: unbuffered writes that remember whether any
// of them fell short, and the position reached.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korva::tif {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates the file.
  bool create(const char* path);
  // False when the write fell short (and from then on).
  bool write(const void* data, std::size_t size);
  bool writeAt(std::uint64_t offset, const void* data, std::size_t size);
  std::uint64_t position() const { return position_; }
  bool failed() const { return failed_; }
  void close();

 private:
  int fd_ = -1;
  std::uint64_t position_ = 0;
  bool failed_ = false;
};

}  // namespace korva::tif
