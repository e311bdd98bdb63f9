// An open stdio file that closes itself.
#pragma once

#include <cstdio>

namespace korva::pcx {

class File {
 public:
  File(const char* path, const char* mode) : file_(path ? std::fopen(path, mode) : nullptr) {}
  ~File() {
    if (file_ != nullptr) std::fclose(file_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  explicit operator bool() const { return file_ != nullptr; }
  std::FILE* get() const { return file_; }

  // Closes now; false when what was still buffered could not be written.
  bool close() {
    const bool ok = file_ != nullptr && std::fclose(file_) == 0;
    file_ = nullptr;
    return ok;
  }

 private:
  std::FILE* file_;
};

}  // namespace korva::pcx
