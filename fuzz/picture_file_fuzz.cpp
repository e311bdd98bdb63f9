// A picture file whose name names none of the libraries' formats, imported
// as the program imports it: as a JPEG when it starts like one (header,
// orientation, the scale the frame needs), else through Qt's image
// plugins; then turned upright, widened and fitted. The last byte chooses
// the load mode. The input is handed over as a file through an in-memory
// file.
#include <sys/mman.h>
#include <unistd.h>

#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <string>

#include "picture/image_plugins.h"
#include "picture/import.h"
#include "picture/load_mode.h"
#include "picture/picture.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

int InputFile() {
  static const int fd = [] {
    korva::SetGlobalAllocLimit(64u << 20);
    korva::InstallImagePlugins();
    QImageReader::setAllocationLimit(64);
    korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    return memfd_create("picture_file_fuzz", 0);
  }();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = InputFile();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  korva::LoadMode = size > 0 ? 1 + data[size - 1] % 3 : korva::kLoadWhole;
  static CPicture picture;
  korva::ImportPictureFile(picture, "/proc/self/fd/" + std::to_string(fd));
  return 0;
}
