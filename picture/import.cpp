#include "picture/import.h"

#include "korva/dib.h"
#include "korva/jpg.h"
#include "korva/pcd.h"
#include "korva/pcx.h"
#include "korva/tif.h"
#include "picture/file_names.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "picture/program_message.h"
#include "platform/global_memory.h"
#include "platform/translation.h"

namespace korva {

namespace {

struct FormatEntry {
  PictureFormat format;
  const char* extension;
  const char* name;
};

constexpr FormatEntry kFormats[] = {
    {PictureFormat::BMP, ".BMP", "BMP"}, {PictureFormat::JPG, ".JPG", "JPEG"},
    {PictureFormat::TIF, ".TIF", "TIFF"}, {PictureFormat::PCD, ".PCD", "Photo CD"},
    {PictureFormat::PCX, ".PCX", "PCX"},
};

// A library's file test, then its reader; the test's refusal is the
// program's message.
HDIB ReadIfRecognised(const char* path, BOOL (*isFile)(const char*), HDIB (*read)(const char*),
                      const char* refusal) {
  if (!isFile(path)) {
    ShowProgramMessage(refusal);
    return nullptr;
  }
  return read(path);
}

HDIB WidenTo24(HDIB dib, WORD bitCount) {
  switch (bitCount) {
    case 1: return DIB1To24(dib);
    case 4: return DIB4To24(dib);
    case 8: return DIB8To24(dib);
    case 16: return DIB16To24(dib);
    case 32: return DIB32To24(dib);
    default: return nullptr;
  }
}

}  // namespace

PictureFormat FormatOfPath(const std::string& fullPath) {
  const std::string upper = UpperCased(fullPath);
  for (const auto& entry : kFormats) {
    if (NamesExtension(upper, entry.extension)) return entry.format;
  }
  return PictureFormat::None;
}

const char* FormatName(PictureFormat format) {
  for (const auto& entry : kFormats) {
    if (entry.format == format) return entry.name;
  }
  return "unknown";
}

HDIB ReadPictureFile(const std::string& fullPath) {
  const char* path = fullPath.c_str();
  switch (FormatOfPath(fullPath)) {
    case PictureFormat::BMP: {
      HDIB dib = ReadDIB(path);
      if (dib == nullptr) ShowProgramMessage("Not a BMP File!");
      return dib;
    }
    case PictureFormat::JPG:
      ConvertJPGSetup(0);
      return ReadIfRecognised(path, ConvertIsJPGFile, ConvertJPGtoDIB, "Not a JPG File!");
    case PictureFormat::TIF:
      return ReadIfRecognised(path, ConvertIsTIFFile, ConvertTIFtoDIB, "No TIF File");
    case PictureFormat::PCD:
      return ReadIfRecognised(path, ConvertIsPCDFile, ReadPCD, "No PCD File");
    case PictureFormat::PCX:
      return ReadIfRecognised(path, ConvertIsPCXFile, ConvertPCXtoDIB, "No PCX File");
    case PictureFormat::None:
      break;
  }
  ShowProgramMessage(KORVA_TR_NOOP("Message", "Falsches Fileformat"));
  return nullptr;
}

HDIB WidenDIBTo24(HDIB dib) {
  GlobalHandle owned(dib);
  WORD bitCount = 0;
  DWORD compression = BI_RGB;
  {
    GlobalLockGuard<BITMAPINFOHEADER> header(dib);
    if (!header || header.size() < sizeof(BITMAPINFOHEADER)) return nullptr;
    bitCount = header->biBitCount;
    compression = header->biCompression;
  }
  // The BMP reader hands RLE files over still packed, and the widening
  // conversions refuse those: unpack first, or such files could not be opened.
  if (compression == BI_RLE8 || compression == BI_RLE4) {
    owned.reset(RLEtoDIB(dib));
    if (!owned) return nullptr;
    dib = owned.get();
  }
  if (bitCount != 24) {
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 32) return nullptr;
    owned.reset(WidenTo24(dib, bitCount));  // on failure the library has said why
  }
  return owned.release();
}

int ImportDIB(CPicture& picture, HDIB dib) {
  GlobalHandle wide(WidenDIBTo24(dib));
  if (!wide) return 0;
  GlobalLockGuard<BITMAPINFOHEADER> header(wide.get());
  return picture.FitDIB(header.get(), header.size(), 0, 0, 0, kFrameWidth);
}

int ImportPictureFile(CPicture& picture, const std::string& fullPath) {
  HDIB dib = ReadPictureFile(fullPath);
  return dib != nullptr ? ImportDIB(picture, dib) : 0;
}

}  // namespace korva
