// Feeds ReadPCD files made from the input. A real image pack is far larger
// than a fuzz input, so byte 0 says how the input becomes a file:
//  - bit 7 set: the rest of the input is the whole file (short, odd files);
//  - otherwise the file is as long as bits 0-1 choose (just complete, one byte
//    short of the orientation byte, cut off inside the picture, or with more
//    behind), the rest of the input repeats over everything from offset 2048
//    on, bit 2 clear puts the signature in place, and byte 1 is the
//    orientation byte.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "korva/pcd.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

constexpr std::size_t kSignatureAt = 2048;
constexpr std::size_t kOrientationAt = 194635;

std::string g_path;

void RemoveFile() { unlink(g_path.c_str()); }

bool SetUp() {
  korva::SetGlobalAllocLimit(64u << 20);
  korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  char pattern[] = "/tmp/pcd_fuzz_XXXXXX";
  const int fd = mkstemp(pattern);
  if (fd < 0) std::abort();
  close(fd);
  g_path = pattern;
  std::atexit(RemoveFile);
  return true;
}

std::vector<std::uint8_t> MakeFile(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t control = data[0];
  const std::uint8_t* rest = data + 1;
  const std::size_t rest_size = size - 1;
  if (control & 0x80) return {rest, rest + rest_size};

  const std::size_t lengths[] = {kOrientationAt + 1, kOrientationAt, 47104 + std::size_t{577} * (rest_size > 0 ? rest[0] : 0u),
                                 kOrientationAt + 1 + 4096};
  std::vector<std::uint8_t> file(lengths[control & 3], 0);
  if (rest_size > 0) {
    for (std::size_t at = kSignatureAt; at < file.size(); ++at) file[at] = rest[(at - kSignatureAt) % rest_size];
  }
  if (!(control & 4)) std::memcpy(&file[kSignatureAt], "PCD_IPI", 7);
  if (file.size() > kOrientationAt && rest_size > 0) file[kOrientationAt] = rest[0];
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = SetUp();
  (void)ready;
  if (size == 0) return 0;
  const std::vector<std::uint8_t> file = MakeFile(data, size);
  std::FILE* out = std::fopen(g_path.c_str(), "wb");
  if (out == nullptr) std::abort();
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);

  ConvertIsPCDFile(g_path.c_str());
  if (HDIB dib = ReadPCD(g_path.c_str())) {
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
    if (GlobalSize(dib) != 40 + header->biSizeImage) std::abort();
    GlobalUnlock(dib);
    GlobalFree(dib);
  }
  if (korva::LiveGlobalBlocks() != 0) std::abort();
  return 0;
}
