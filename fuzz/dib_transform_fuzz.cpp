// Every transform on DIB blocks of any content: the first 16 bytes choose a
// rectangle to cut, the rest is the block, header included.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "korva/dib.h"
#include "platform/message_box.h"

namespace {

using Transform = HDIB (*)(HDIB);

constexpr Transform kTransforms[] = {RLEtoDIB, SmallSizeDIB, GrayDIB,  DIB1To4,   DIB1To8,   DIB1To24, DIB4To8,
                                     DIB4To24, DIB8To24,     DIB16To24, DIB32To24, CopyDIB};

std::uint32_t Word(const std::uint8_t* at) {
  std::uint32_t v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  korva::SetGlobalAllocLimit(32u << 20);
  korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 16) return 0;
  HDIB dib = GlobalAlloc(GHND, size - 16);
  if (dib == nullptr) return 0;
  std::memcpy(GlobalLock(dib), data + 16, size - 16);
  GlobalUnlock(dib);

  for (Transform transform : kTransforms) GlobalFree(transform(dib));
  // Rectangles anywhere, of up to 1023 x 1023 pixels.
  GlobalFree(CropDIB(dib, Word(data), Word(data + 4), Word(data + 8) & 0x3FF, Word(data + 12) & 0x3FF));
  DeleteObject(CreateDIBPalette(dib));
  DeleteObject(DIBtoDDB(dib, nullptr));
  GetDIBWidth(dib);
  GetDIBHeight(dib);
  GlobalFree(dib);
  return 0;
}
