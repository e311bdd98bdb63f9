// JPEG decoding into a DIB, at full size or through libjpeg's scaled
// inverse DCT.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "korva/jpg.h"
#include "libjpg/jpg_errors.h"
#include "libjpg/jpg_options.h"
#include "libjpg/jpg_source.h"
#include "platform/global_memory.h"
#include "platform/message_box.h"

namespace {

constexpr const char* kCaption = "KORVA_JPG.DLL";
// Progressive files may carry any number of scans; real ones have a dozen.
constexpr int kMaxScans = 500;
constexpr LONG kDefaultPelsPerMeter = 2953;  // 75 dots per inch
constexpr JDIMENSION kRowsPerRead = 16;

void Report(const std::string& text) {
  MessageBox(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

void WatchScans(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    korva_jpg::ErrorManager* errors = korva_jpg::ErrorsOf(cinfo);
    std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
    std::longjmp(errors->jump, 1);
  }
}

LONG PelsPerMeter(const jpeg_decompress_struct& cinfo, UINT16 density) {
  if (density == 0) return kDefaultPelsPerMeter;
  if (cinfo.density_unit == 1) return static_cast<LONG>(density * 10000L / 254);  // dots per inch
  if (cinfo.density_unit == 2) return static_cast<LONG>(density * 100L);          // dots per cm
  return kDefaultPelsPerMeter;
}

// One CMYK row to blue, green, red. Files with an Adobe marker store the
// inks inverted (the common case); others store them plainly.
void CmykRowToBgr(const JSAMPLE* cmyk, BYTE* bgr, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    unsigned k = cmyk[3];
    unsigned c = cmyk[0], m = cmyk[1], y = cmyk[2];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = static_cast<BYTE>((y * k * 2 + 255) / 510);
    bgr[1] = static_cast<BYTE>((m * k * 2 + 255) / 510);
    bgr[2] = static_cast<BYTE>((c * k * 2 + 255) / 510);
  }
}

enum class Outcome { Done, Damaged, NoMemory };

struct Job {
  jpeg_decompress_struct cinfo{};
  korva_jpg::ErrorManager errors{};
  jpeg_progress_mgr progress{};
  korva_jpg::FileSource source;
  HDIB dib = nullptr;
  std::vector<JSAMPLE> cmykRow;
};

BYTE* StartDIB(Job* job, WORD bitCount, JDIMENSION width, JDIMENSION height, std::size_t* stride) {
  const jpeg_decompress_struct& cinfo = job->cinfo;
  *stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
  const std::size_t colours = bitCount == 8 ? 256 : 0;
  const std::size_t bitsOffset = sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD);
  job->dib = GlobalAlloc(GHND, bitsOffset + *stride * height);
  if (job->dib == nullptr) return nullptr;
  auto* block = static_cast<BYTE*>(GlobalLock(job->dib));
  const BITMAPINFOHEADER header{
      .biSize = sizeof(BITMAPINFOHEADER),
      .biWidth = static_cast<LONG>(width),
      .biHeight = static_cast<LONG>(height),
      .biPlanes = 1,
      .biBitCount = bitCount,
      .biCompression = BI_RGB,
      .biSizeImage = static_cast<DWORD>(*stride * height),
      .biXPelsPerMeter = PelsPerMeter(cinfo, cinfo.X_density),
      .biYPelsPerMeter = PelsPerMeter(cinfo, cinfo.Y_density),
      .biClrUsed = static_cast<DWORD>(colours),
      .biClrImportant = 0};
  std::memcpy(block, &header, sizeof header);
  auto* table = reinterpret_cast<RGBQUAD*>(block + sizeof header);
  for (std::size_t i = 0; i < colours; ++i) {
    const BYTE grey = static_cast<BYTE>(i);
    table[i] = RGBQUAD{grey, grey, grey, 0};
  }
  return block + bitsOffset;
}

// Runs libjpeg; on a fatal error it comes back here through longjmp, so
// this function holds nothing that needs destroying.
Outcome Decode(Job* job, int eighths) {
  jpeg_decompress_struct& cinfo = job->cinfo;
  if (setjmp(job->errors.jump) != 0) return Outcome::Damaged;

  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = static_cast<long>(korva::GlobalAllocLimit());
  cinfo.progress = &job->progress;
  job->source.Attach(&cinfo);
  jpeg_read_header(&cinfo, TRUE);

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  const bool grey8 = cinfo.jpeg_color_space == JCS_GRAYSCALE &&
                     (korva_jpg::CurrentOptions() & JPG_GREY_AS_24_BIT) == 0;
  cinfo.out_color_space = cmyk ? JCS_CMYK : grey8 ? JCS_GRAYSCALE : JCS_EXT_BGR;
  cinfo.scale_num = static_cast<unsigned>(eighths);
  cinfo.scale_denom = 8;
  jpeg_calc_output_dimensions(&cinfo);
  const JDIMENSION width = cinfo.output_width;
  const JDIMENSION height = cinfo.output_height;

  std::size_t stride = 0;
  BYTE* bits = StartDIB(job, grey8 ? 8 : 24, width, height, &stride);
  if (bits == nullptr) return Outcome::NoMemory;
  if (cmyk) job->cmykRow.resize(static_cast<std::size_t>(width) * 4);

  jpeg_start_decompress(&cinfo);
  // Rows come top down; the DIB keeps them bottom up.
  auto rowOf = [&](JDIMENSION line) { return bits + static_cast<std::size_t>(height - 1 - line) * stride; };
  while (cinfo.output_scanline < height) {
    if (cmyk) {
      JSAMPROW row = job->cmykRow.data();
      const JDIMENSION line = cinfo.output_scanline;
      if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) break;
      CmykRowToBgr(row, rowOf(line), width, cinfo.saw_Adobe_marker);
    } else {
      JSAMPROW rows[kRowsPerRead];
      const JDIMENSION count = std::min<JDIMENSION>(kRowsPerRead, height - cinfo.output_scanline);
      for (JDIMENSION i = 0; i < count; ++i) rows[i] = rowOf(cinfo.output_scanline + i);
      if (jpeg_read_scanlines(&cinfo, rows, count) == 0) break;
    }
  }
  jpeg_finish_decompress(&cinfo);
  GlobalUnlock(job->dib);
  return job->errors.warnings == 0 ? Outcome::Done : Outcome::Damaged;
}

}  // namespace

HDIB ConvertJPGtoDIB(const char* path) { return ConvertJPGtoDIBScaled(path, 8); }

HDIB ConvertJPGtoDIBScaled(const char* path, int eighths) {
  eighths = std::clamp(eighths, 1, 8);
  if (path == nullptr) {
    Report("ConvertJPGtoDIB: Kein Dateiname vorhanden!");
    return nullptr;
  }
  Job job;
  if (!job.source.Open(path)) {
    Report("ConvertJPGtoDIB: Fehler beim Öffnen der Datei!");
    return nullptr;
  }
  korva_jpg::UseErrorManager(reinterpret_cast<j_common_ptr>(&job.cinfo), job.errors);
  job.progress.progress_monitor = WatchScans;

  const Outcome outcome = Decode(&job, eighths);
  const bool finished = outcome == Outcome::Done || (outcome == Outcome::Damaged && job.errors.message[0] == '\0');
  jpeg_destroy_decompress(&job.cinfo);

  if (outcome == Outcome::NoMemory) {
    Report("ConvertJPGtoDIB: Zu wenig Speicher für DIB vorhanden!");
  } else if (!finished) {
    Report(std::string("ConvertJPGtoDIB: Fehler beim Lesen der JPEG-Datei! (") + job.errors.message + ")");
  } else if (outcome == Outcome::Damaged) {
    Report(std::string("ConvertJPGtoDIB: Die JPEG-Datei ist beschädigt, das Bild kann unvollständig sein. (") +
           job.errors.firstWarning + ")");
  }
  if (!finished && job.dib != nullptr) job.dib = GlobalFree(job.dib);
  return job.dib;
}
