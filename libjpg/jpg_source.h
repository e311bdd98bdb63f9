// Where libjpeg reads a file from: the whole file mapped into memory, so
// that its Huffman decoder always has the bytes of a whole MCU at hand and
// takes its fast path (through a stream buffer of 4 KB it mostly cannot);
// files that cannot be mapped (pipes, empty files) are read as a stream.
#pragma once

#include <cstddef>
#include <cstdio>

#include "libjpg/jpg_errors.h"

namespace korva_jpg {

class FileSource {
 public:
  FileSource() = default;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource();

  // False when the file cannot be opened.
  bool Open(const char* path);
  // Makes the file the source of `cinfo`.
  void Attach(j_decompress_ptr cinfo);

 private:
  std::FILE* file_ = nullptr;
  const unsigned char* mapped_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace korva_jpg
