// The frame fitter on arbitrary DIB blocks, as a paste from another program
// may hand it: the first 13 bytes choose the load mode and the placement,
// the rest is the block (header, optional colour table, pixels).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "picture/load_mode.h"
#include "picture/picture.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    korva::SetMessageBoxHandler([](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
    return true;
  }();
  (void)quiet;
  if (size < 13) return 0;
  std::int32_t place[3];
  std::memcpy(place, data + 1, sizeof place);
  korva::LoadMode = data[0] & 3;
  // An exact copy, so that the sanitizer sees the end of the block.
  std::vector<std::uint8_t> block(data + 13, data + size);
  static CPicture picture;
  picture.FitDIB(reinterpret_cast<const BITMAPINFOHEADER*>(block.data()), block.size(), data[0] >> 7, place[0],
                 place[1], place[2]);
  return 0;
}
