#include "app/core/about_figures.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>

namespace korva {

std::optional<std::uint64_t> AvailableMemoryKb() {
  // The kernel's own estimate, page cache that can be dropped included.
  std::ifstream meminfo("/proc/meminfo");
  std::string key;
  std::uint64_t value = 0;
  std::string unit;
  while (meminfo >> key >> value >> unit) {
    if (key == "MemAvailable:") return value;
  }
  const long pages = ::sysconf(_SC_AVPHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages < 0 || page_size <= 0) return std::nullopt;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size) / 1024;
}

std::optional<std::uint64_t> FreeDiskKb(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  struct statvfs fs {};
  if (::statvfs(folder.c_str(), &fs) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(fs.f_bavail) * static_cast<std::uint64_t>(fs.f_frsize) / 1024;
}

std::string MemoryFigure(std::optional<std::uint64_t> kb) {
  if (!kb) return kUnavailable;
  char text[64];
  std::snprintf(text, sizeof text, "%" PRIu64 " KB", *kb);
  return text;
}

std::string FreeSpaceFigure(std::optional<std::uint64_t> kb, char drive) {
  if (!kb) return kUnavailable;
  char text[64];
  std::snprintf(text, sizeof text, "%" PRIu64 " KB Free on %c:", *kb, drive);
  return text;
}

}  // namespace korva
