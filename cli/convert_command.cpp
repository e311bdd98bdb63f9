// korva convert IN OUT [--compression none|lzw|packbits] [--strip-kb N] [--rle|--no-rle]
#include <QFile>
#include <QImage>

#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "korva/dib.h"
#include "korva/pcx.h"
#include "korva/tif.h"
#include "picture/image_plugins.h"
#include "picture/import.h"
#include "platform/global_memory.h"

namespace korva::cli {

namespace {

enum class Output { BMP, TIF, PCX, PNG };

Output OutputFormat(const std::string& path) {
  const std::string extension = FinalExtension(path);
  if (extension == ".bmp") return Output::BMP;
  if (extension == ".tif" || extension == ".tiff") return Output::TIF;
  if (extension == ".pcx") return Output::PCX;
  if (extension == ".png") return Output::PNG;
  throw UsageError("OUT must end in .bmp, .tif, .pcx or .png");
}

// PNG through Qt, from the picture widened to 24 bits.
BOOL WritePng(const std::string& path, HDIB dib) {
  GlobalHandle wide(WidenDIBTo24(dib));
  GlobalLockGuard<BITMAPINFOHEADER> header(wide.get());
  if (!header) return FALSE;
  const QImage image = ImageFromDib(header.get(), header.size());
  if (image.isNull() || !image.save(QFile::decodeName(path.c_str()), "PNG")) {
    std::fprintf(stderr, "korva convert: cannot write %s\n", path.c_str());
    return FALSE;
  }
  return TRUE;
}

DWORD CompressionNamed(const std::string& name) {
  if (name == "none") return TIF_COMPRESSION_NONE;
  if (name == "lzw") return TIF_COMPRESSION_LZW;
  if (name == "packbits") return TIF_COMPRESSION_PACKBITS;
  throw UsageError("--compression must be none, lzw or packbits, not \"" + name + "\"");
}

DWORD StripKilobytes(const std::string& text) {
  std::size_t used = 0;
  unsigned long value = 0;
  try {
    value = std::stoul(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || value < 1 || value > 0xFFFF) throw UsageError("--strip-kb must be a number from 1 to 65535");
  return static_cast<DWORD>(value);
}

}  // namespace

int RunConvert(Arguments& arguments) {
  const auto compression = arguments.TakeValue("compression");
  const auto stripKb = arguments.TakeValue("strip-kb");
  const bool rle = arguments.TakeFlag("rle");
  const bool noRle = arguments.TakeFlag("no-rle");
  const auto paths = arguments.TakePositionals(2);
  const Output output = OutputFormat(paths[1]);
  if ((compression || stripKb) && output != Output::TIF) throw UsageError("--compression and --strip-kb are for TIFF");
  if ((rle || noRle) && output != Output::PCX) throw UsageError("--rle and --no-rle are for PCX");
  if (rle && noRle) throw UsageError("--rle or --no-rle, not both");

  TIFStruct tif{.wVersion = 0x0200,
                .wReserved = 0,
                .dwBitCount = 0,
                .dwCompression = CompressionNamed(compression.value_or("packbits")),
                .dwStripSize = stripKb ? StripKilobytes(*stripKb) : 10};
  const PCXStruct pcx{.wVersion = PCX_LIBRARY_VERSION,
                      .bPCXVersion = PCX_FILE_VERSION,
                      .bUnused = 0,
                      .dwBitCount = 0,
                      .dwRLE = noRle ? 0u : 1u};

  GlobalHandle dib(ReadPictureFile(FullPath(paths[0])));
  if (!dib) return kFailure;
  const std::string out = FullPath(paths[1]);
  BOOL written = FALSE;
  switch (output) {
    case Output::BMP: written = WriteDIB(out.c_str(), dib.get()); break;
    case Output::TIF: written = ConvertDIBtoTIFEx(out.c_str(), dib.get(), &tif); break;
    case Output::PCX: written = ConvertDIBtoPCXEx(out.c_str(), dib.get(), &pcx); break;
    case Output::PNG: written = WritePng(out, dib.release()); break;
  }
  return written ? kSuccess : kFailure;
}

}  // namespace korva::cli
