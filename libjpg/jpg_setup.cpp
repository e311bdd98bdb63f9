// Set-up and the file test of the JPEG library.
#include <atomic>
#include <cstdio>

#include "korva/jpg.h"
#include "libjpg/jpg_options.h"

namespace {

std::atomic<int> g_options{0};

}  // namespace

namespace korva_jpg {

int CurrentOptions() { return g_options.load(); }

}  // namespace korva_jpg

int ConvertJPGSetup(int options) { return g_options.exchange(options); }

BOOL ConvertIsJPGFile(const char* path) {
  if (path == nullptr) return FALSE;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return FALSE;
  unsigned char start[3] = {};
  const std::size_t n = std::fread(start, 1, sizeof start, file);
  std::fclose(file);
  return n == sizeof start && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF ? TRUE : FALSE;
}
