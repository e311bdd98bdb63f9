#include "libtif/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace korva::tif {

OutputFile::~OutputFile() { close(); }

bool OutputFile::create(const char* path) {
  if (path == nullptr) return false;
  fd_ = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

bool OutputFile::writeAt(std::uint64_t offset, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0 && !failed_) {
    const ssize_t n = ::pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    p += n;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return !failed_;
}

bool OutputFile::write(const void* data, std::size_t size) {
  const std::uint64_t start = position_;
  position_ += size;
  return writeAt(start, data, size);
}

void OutputFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace korva::tif
