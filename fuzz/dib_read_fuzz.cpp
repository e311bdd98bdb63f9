// BMP files of any content through the reader, then through the widening
// that the program applies to every loaded picture, and back out again.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "korva/dib.h"
#include "platform/message_box.h"

namespace {

int g_input_fd = -1;
std::string g_input, g_output;

std::string PathOf(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

HDIB Widen(HDIB dib) {
  switch (GetDIBBitPerPixel(dib)) {
    case 1:
      return DIB1To24(dib);
    case 4:
      return DIB4To24(dib);
    case 8:
      return DIB8To24(dib);
    case 16:
      return DIB16To24(dib);
    case 32:
      return DIB32To24(dib);
    default:
      return CopyDIB(dib);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Small pictures keep the runs quick; the limit itself is part of what is tried.
  korva::SetGlobalAllocLimit(4u << 20);
  korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  g_input_fd = memfd_create("dib_in", 0);
  g_input = PathOf(g_input_fd);
  g_output = PathOf(memfd_create("dib_out", 0));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (ftruncate(g_input_fd, 0) != 0 || pwrite(g_input_fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  IsBMPFile(g_input.c_str());
  HDIB dib = ReadDIB(g_input.c_str());
  if (dib == nullptr) return 0;
  HDIB plain = RLEtoDIB(dib);
  HDIB wide = Widen(plain != nullptr ? plain : dib);
  WriteDIB(g_output.c_str(), wide);
  GlobalFree(wide);
  GlobalFree(plain);
  GlobalFree(dib);
  return 0;
}
