#include "libjpg/jpg_source.h"

#include <sys/mman.h>
#include <sys/stat.h>

namespace korva_jpg {

FileSource::~FileSource() {
  if (mapped_ != nullptr) munmap(const_cast<unsigned char*>(mapped_), size_);
  if (file_ != nullptr) std::fclose(file_);
}

bool FileSource::Open(const char* path) {
  file_ = std::fopen(path, "rb");
  if (file_ == nullptr) return false;
  struct stat status {};
  if (fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    void* at = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fileno(file_), 0);
    if (at != MAP_FAILED) {
      mapped_ = static_cast<const unsigned char*>(at);
      size_ = static_cast<std::size_t>(status.st_size);
    }
  }
  return true;
}

void FileSource::Attach(j_decompress_ptr cinfo) {
  if (mapped_ != nullptr) {
    jpeg_mem_src(cinfo, mapped_, static_cast<unsigned long>(size_));
  } else {
    jpeg_stdio_src(cinfo, file_);
  }
}

}  // namespace korva_jpg
