#include "tools/converter/picture_files.h"

#include <cstring>
#include <filesystem>

#include "korva/dib.h"
#include "picture/import.h"
#include "picture/picture.h"
#include "platform/global_memory.h"

namespace korva::sim {

bool ReadPicture(const std::string& path, Frame& frame, std::string& error) {
  // The program's own import: every format it opens, fitted by its default
  // load mode, which leaves a 340 x 256 picture exactly as it is.
  CPicture picture;
  if (ImportPictureFile(picture, std::filesystem::absolute(path).string()) != 1) {
    error = "cannot open " + path + " as a picture";
    return false;
  }
  std::memcpy(frame.bytes.data(), picture.Pixels(), frame.bytes.size());
  return true;
}

bool WritePicture(const std::string& path, const Frame& frame) {
  GlobalHandle out(GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + frame.bytes.size()));
  if (!out.get()) return false;
  {
    GlobalLockGuard<BITMAPINFOHEADER> lock(out.get());
    BITMAPINFOHEADER* header = lock.get();
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = kFrameWidth;
    header->biHeight = kFrameHeight;
    header->biPlanes = 1;
    header->biBitCount = 24;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(frame.bytes.size());
    std::memcpy(reinterpret_cast<BYTE*>(header + 1), frame.bytes.data(), frame.bytes.size());
  }
  return WriteDIB(path.c_str(), out.get()) != 0;
}

}  // namespace korva::sim
