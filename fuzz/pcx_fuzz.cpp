// ConvertPCXtoDIB on arbitrary file contents; what it reads is written back
// to exercise the writer on every picture the reader can produce.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "korva/pcx.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

std::string g_path;

void remove_file() { std::remove(g_path.c_str()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korva::SetGlobalAllocLimit(16u << 20);
  korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  char name[] = "/tmp/korva_pcx_fuzz_XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) std::abort();
  close(fd);
  g_path = name;
  std::atexit(remove_file);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(g_path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  ConvertIsPCXFile(g_path.c_str());
  HDIB dib = ConvertPCXtoDIB(g_path.c_str());
  if (dib != nullptr) {
    if (GlobalSize(dib) < (1u << 20)) {
      const PCXStruct options{PCX_LIBRARY_VERSION, PCX_FILE_VERSION, 0, 0, static_cast<DWORD>(size % 2)};
      ConvertDIBtoPCXEx("/dev/null", dib, &options);
    }
    GlobalFree(dib);
  }
  return 0;
}
