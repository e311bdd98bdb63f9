// ConvertTIFtoDIB on arbitrary file contents. Every picture it reads is
// written back with a compression and strip size taken from the input and
// read again: the pixels must survive the round trip.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "korva/tif.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

std::string g_input;
std::string g_output;

void RemoveFiles() {
  std::remove(g_input.c_str());
  std::remove(g_output.c_str());
}

std::string TempFile() {
  char name[] = "/tmp/korva_tif_fuzz_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  close(fd);
  return name;
}

// Header fields but the resolutions, the colour table and the pixels.
bool SamePicture(HDIB a, HDIB b) {
  const std::size_t size = GlobalSize(a);
  if (size != GlobalSize(b)) return false;
  auto* pa = static_cast<std::uint8_t*>(GlobalLock(a));
  auto* pb = static_cast<std::uint8_t*>(GlobalLock(b));
  const bool same = std::memcmp(pa, pb, 24) == 0 && std::memcmp(pa + 32, pb + 32, size - 32) == 0;
  GlobalUnlock(a);
  GlobalUnlock(b);
  return same;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korva::SetGlobalAllocLimit(32u << 20);
  korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  g_input = TempFile();
  g_output = TempFile();
  std::atexit(RemoveFiles);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(g_input.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  ConvertIsTIFFile(g_input.c_str());
  HDIB dib = ConvertTIFtoDIB(g_input.c_str());
  if (dib == nullptr) return 0;
  if (GlobalSize(dib) < (1u << 20)) {
    static const DWORD kCompressions[] = {TIF_COMPRESSION_NONE, TIF_COMPRESSION_LZW, TIF_COMPRESSION_PACKBITS};
    TIFStruct options{0x0200, 0, 0, kCompressions[size % 3], static_cast<DWORD>(size % 5)};
    if (ConvertDIBtoTIFEx(g_output.c_str(), dib, &options) == FALSE) std::abort();
    HDIB back = ConvertTIFtoDIB(g_output.c_str());
    if (back == nullptr || !SamePicture(dib, back)) std::abort();
    GlobalFree(back);
  }
  GlobalFree(dib);
  return 0;
}
