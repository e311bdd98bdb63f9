// korva info FILE
#include <cstdio>

#include "cli/commands.h"
#include "picture/image_plugins.h"
#include "picture/import.h"
#include "platform/global_memory.h"

namespace korva::cli {

int RunInfo(Arguments& arguments) {
  const std::string path = FullPath(arguments.TakePositionals(1)[0]);
  GlobalHandle dib(ReadPictureFile(path));
  if (!dib) return kFailure;
  GlobalLockGuard<BITMAPINFOHEADER> h(dib.get());
  if (h.size() < sizeof(BITMAPINFOHEADER)) return kFailure;
  const PictureFormat format = FormatOfPath(path);
  std::printf("file: %s\nformat: %s\n", path.c_str(),
              format != PictureFormat::None ? FormatName(format) : ImageFileFormat(path).c_str());
  std::printf("biSize: %u\nbiWidth: %d\nbiHeight: %d\nbiPlanes: %u\nbiBitCount: %u\nbiCompression: %u\n",
              h->biSize, h->biWidth, h->biHeight, h->biPlanes, h->biBitCount, h->biCompression);
  std::printf("biSizeImage: %u\nbiXPelsPerMeter: %d\nbiYPelsPerMeter: %d\nbiClrUsed: %u\nbiClrImportant: %u\n",
              h->biSizeImage, h->biXPelsPerMeter, h->biYPelsPerMeter, h->biClrUsed, h->biClrImportant);
  std::printf("DIB block: %zu bytes\n", h.size());
  return kSuccess;
}

}  // namespace korva::cli
