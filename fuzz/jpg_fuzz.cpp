// The JPEG library's file test, header reading and conversion on arbitrary
// bytes. The input
// is handed over as a file, as the program does, through an in-memory file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "korva/jpg.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

const std::string& InputPath() {
  static const std::string path = [] {
    korva::SetGlobalAllocLimit(64u << 20);
    korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    const int fd = memfd_create("jpg_fuzz", 0);
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& path = InputPath();
  const int fd = std::stoi(path.substr(path.rfind('/') + 1));
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  // The last byte chooses the grey option and the scale.
  const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
  ConvertJPGSetup(choice & JPG_GREY_AS_24_BIT);
  if (ConvertIsJPGFile(path.c_str())) {
    JPGInfo info{};
    ConvertJPGInfo(path.c_str(), &info);
    GlobalFree(ConvertJPGtoDIBScaled(path.c_str(), 1 + ((choice >> 1) & 7)));
  }
  return 0;
}
