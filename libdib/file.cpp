/*
 * Wraps a POSIX file descriptor: the constructor opens a file for reading or creates and truncates
 * it for writing, and the destructor closes it. read and write loop over the system calls in
 * chunks, retry on EINTR and stop at end of file or at the first error, so callers compare the
 * count they get with the count they asked for. position, size and remaining ask the descriptor on
 * each call and report 0 when the query fails.
 */
#include "libdib/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace korva::dib {

namespace {

// Single read and write calls stay below what the kernel moves at once.
constexpr std::uint64_t kChunk = 1u << 30;

}  // namespace

// A null path leaves the descriptor at -1, so isOpen is false and every later call fails at the
// descriptor.
File::File(const char* path, Mode mode)
    : fd_(path == nullptr ? -1
                          : mode == Mode::Read ? ::open(path, O_RDONLY | O_CLOEXEC)
                                               : ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

std::uint64_t File::read(void* buffer, std::uint64_t bytes) {
  auto* at = static_cast<char*>(buffer);
  std::uint64_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::read(fd_, at + done, std::min(bytes - done, kChunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::uint64_t(n);
  }
  return done;
}

std::uint64_t File::write(const void* buffer, std::uint64_t bytes) {
  const auto* at = static_cast<const char*>(buffer);
  std::uint64_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(fd_, at + done, std::min(bytes - done, kChunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += std::uint64_t(n);
  }
  return done;
}

bool File::seekTo(std::uint64_t position) { return ::lseek(fd_, off_t(position), SEEK_SET) >= 0; }

bool File::seekBy(std::int64_t offset) { return ::lseek(fd_, off_t(offset), SEEK_CUR) >= 0; }

std::uint64_t File::position() const {
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  return at < 0 ? 0 : std::uint64_t(at);
}

std::uint64_t File::size() const {
  struct stat st {};
  // A failed fstat or a size of 0 or less reads as 0, and so does remaining.
  return ::fstat(fd_, &st) == 0 && st.st_size > 0 ? std::uint64_t(st.st_size) : 0;
}

std::uint64_t File::remaining() const {
  const std::uint64_t at = position(), end = size();
  return at < end ? end - at : 0;
}

}  // namespace korva::dib
