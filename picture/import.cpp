#include "picture/import.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "korva/dib.h"
#include "korva/jpg.h"
#include "korva/pcd.h"
#include "korva/pcx.h"
#include "korva/tif.h"
#include "picture/file_names.h"
#include "picture/frame.h"
#include "picture/load_mode.h"
#include "picture/orientation.h"
#include "picture/picture.h"
#include "picture/program_message.h"
#include "platform/global_memory.h"
#include "platform/translation.h"

namespace korva {

namespace {

std::atomic<const ImagePluginReader*> g_plugins{nullptr};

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

// The smallest scale, in eighths, at which a picture of width x height (as
// it is shown) still gives every frame pixel that the load mode fills a
// picture pixel of its own: whole pictures need their width or height (as
// the fitter counts them wide or tall) at the frame's, cropped ones the
// other, stretched ones both.
int EighthsForFrame(long long width, long long height, int loadMode) {
  for (int eighths = 1; eighths < 8; ++eighths) {
    const long long w = (width * eighths + 7) / 8;
    const long long h = (height * eighths + 7) / 8;
    const bool wide = FitsAsWide(w, h);
    const bool fillsWidth = w >= kFrameWidth;
    const bool fillsHeight = h >= kFrameHeight;
    if ((loadMode == kLoadWhole && (wide ? fillsWidth : fillsHeight)) ||
        (loadMode == kLoadCrop && (wide ? fillsHeight : fillsWidth)) ||
        (loadMode == kLoadStretch && fillsWidth && fillsHeight)) {
      return eighths;
    }
  }
  return 8;
}

// Through the JPEG library, at full size or, for the frame, at the scale
// that the frame needs.
HDIB ReadJpeg(const char* path, std::optional<int> frameMode) {
  ConvertJPGSetup(0);
  if (!ConvertIsJPGFile(path)) {
    ShowProgramMessage("Not a JPG File!");
    return nullptr;
  }
  // A header that cannot be read is left to the conversion to report.
  JPGInfo info{0, 0, 1};
  ConvertJPGInfo(path, &info);
  int eighths = 8;
  if (frameMode && info.width > 0 && info.height > 0) {
    const bool swaps = SwapsSides(info.orientation);
    eighths = EighthsForFrame(swaps ? info.height : info.width, swaps ? info.width : info.height, *frameMode);
  }
  HDIB dib = ConvertJPGtoDIBScaled(path, eighths);
  return dib != nullptr ? TurnUpright(dib, info.orientation) : nullptr;
}

HDIB ReadPicture(const std::string& fullPath, std::optional<int> frameMode) {
  const char* path = fullPath.c_str();
  switch (FormatOfPath(fullPath)) {
    case PictureFormat::BMP: {
      HDIB dib = ReadDIB(path);
      if (dib == nullptr) ShowProgramMessage("Not a BMP File!");
      return dib;
    }
    case PictureFormat::JPG:
      return ReadJpeg(path, frameMode);
    case PictureFormat::TIF: {
      HDIB dib = ReadIfRecognised(path, ConvertIsTIFFile, ConvertTIFtoDIB, "No TIF File");
      const ImagePluginReader* plugins = g_plugins.load();
      return dib != nullptr && plugins != nullptr ? TurnUpright(dib, plugins->orientation(fullPath, "tiff")) : dib;
    }
    case PictureFormat::PCD:
      return ReadIfRecognised(path, ConvertIsPCDFile, ReadPCD, "No PCD File");
    case PictureFormat::PCX:
      return ReadIfRecognised(path, ConvertIsPCXFile, ConvertPCXtoDIB, "No PCX File");
    case PictureFormat::None:
      break;
  }
  // Other names: JPEGs by their content (".jpeg", ".jfif"), the rest
  // through the image plugins.
  if (ConvertIsJPGFile(path)) return ReadJpeg(path, frameMode);
  if (const ImagePluginReader* plugins = g_plugins.load()) {
    if (HDIB dib = plugins->read(fullPath)) return dib;
  }
  ShowProgramMessage(KORVA_TR_NOOP("Message", "Falsches Fileformat"));
  return nullptr;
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

void InstallImagePluginReader(const ImagePluginReader* reader) { g_plugins = reader; }

std::vector<std::string> ReadableExtensions() {
  std::vector<std::string> extensions{"bmp", "jpg", "tif", "tiff", "pcd", "pcx"};
  if (const ImagePluginReader* plugins = g_plugins.load()) {
    for (std::string& extension : plugins->extensions()) extensions.push_back(std::move(extension));
  }
  std::sort(extensions.begin(), extensions.end());
  extensions.erase(std::unique(extensions.begin(), extensions.end()), extensions.end());
  return extensions;
}

bool NamesReadablePicture(const std::string& path) {
  if (FormatOfPath(path) != PictureFormat::None) return true;
  const auto name = path.substr(path.find_last_of('/') + 1);
  const auto dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  const std::string extension = UpperCased(name.substr(dot + 1));
  const auto all = ReadableExtensions();
  return std::any_of(all.begin(), all.end(), [&](const std::string& e) { return UpperCased(e) == extension; });
}

HDIB ReadPictureFile(const std::string& fullPath) { return ReadPicture(fullPath, std::nullopt); }

HDIB ReadPictureForFrame(const std::string& fullPath, int loadMode) { return ReadPicture(fullPath, loadMode); }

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
  HDIB dib = ReadPictureForFrame(fullPath, LoadMode);
  return dib != nullptr ? ImportDIB(picture, dib) : 0;
}

}  // namespace korva
