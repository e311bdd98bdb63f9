// The library's entry points.
#include "korva/pcd.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "libpcd/base4_decoder.h"
#include "libpcd/image_pack.h"
#include "libpcd/pcd_message.h"
#include "platform/cursor.h"
#include "platform/global_memory.h"

using namespace korva::pcd;

namespace {

constexpr WORD kVersion = 0x0200;
constexpr LONG kPelsPerMeter = 2953;  // 75 dots per inch

// Kept for callers that set it; no dialog ever reads it.
std::atomic<int> g_show_dialog{1};

// The record the plain writing entry hands to the extended one.
PCDStruct g_record{kVersion};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForReading(const char* path) { return File(path == nullptr ? nullptr : std::fopen(path, "rb")); }

bool ReadByteAt(std::FILE* file, long offset, BYTE& value) {
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(&value, 1, 1, file) == 1;
}

void FillHeader(BITMAPINFOHEADER& header, int code) {
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = DibWidth(code);
  header.biHeight = DibHeight(code);
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(DibStride(code) * DibHeight(code));
  header.biXPelsPerMeter = kPelsPerMeter;
  header.biYPelsPerMeter = kPelsPerMeter;
  header.biClrUsed = 0;
  header.biClrImportant = 0;
}

}  // namespace

extern "C" {

int WEP(int /*unused*/) { return 1; }

BOOL ConvertIsPCDFile(const char* path) {
  const File file = OpenForReading(path);
  char signature[kSignatureLength];
  return file && std::fseek(file.get(), kSignatureOffset, SEEK_SET) == 0 &&
         std::fread(signature, 1, sizeof signature, file.get()) == sizeof signature &&
         std::memcmp(signature, kSignature, sizeof signature) == 0;
}

HDIB ReadPCD(const char* path) {
  if (!ConvertIsPCDFile(path)) {
    ShowMessage("Keine gültige PCD-Datei!");
    return nullptr;
  }
  const File file = OpenForReading(path);
  if (!file) {
    ShowMessage("PCD-Datei nicht lesbar!");
    return nullptr;
  }
  BYTE orientation = 0;
  if (!ReadByteAt(file.get(), kOrientationOffset, orientation)) {
    ShowMessage("Fehler beim Lesen der PCD-Datei!");
    return nullptr;
  }
  const int code = orientation & kOrientationMask;
  HDIB dib = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + std::size_t(DibStride(code)) * DibHeight(code));
  if (dib == nullptr) {
    ShowMessage("Zu wenig Speicher für DIB vorhanden!");
    return nullptr;
  }
  korva::ShowWaitCursor();
  bool decoded = false;
  if (auto* block = static_cast<BYTE*>(GlobalLock(dib))) {
    FillHeader(*reinterpret_cast<BITMAPINFOHEADER*>(block), code);
    decoded = DecodeBase4(file.get(), code, block + sizeof(BITMAPINFOHEADER));
    GlobalUnlock(dib);
  }
  korva::ShowArrowCursor();
  if (!decoded) {
    ShowMessage("Fehler beim Dekodieren der PCD-Datei!");
    GlobalFree(dib);
    return nullptr;
  }
  return dib;
}

BOOL ConvertDIBtoPCDEx(const char* /*path*/, HDIB /*dib*/, PCDStruct* /*lpPCDStruct*/) {
  ShowMessage("Schreiben einer PCD-Datei wird nicht unterstützt!");
  return FALSE;
}

BOOL ConvertDIBtoPCD(const char* path, HDIB dib) { return ConvertDIBtoPCDEx(path, dib, &g_record); }

WORD ConvertPCDGetVersion(void) { return kVersion; }

BOOL ConvertPCDShowDialog(PCDStruct* lpPCDStruct) {
  if (lpPCDStruct == nullptr) {
    ShowMessage("Kein Zeiger auf lpPCDStruct vorhanden!");
    return FALSE;
  }
  lpPCDStruct->wVersion = kVersion;
  return TRUE;
}

int ConvertPCDtoDIBShowDlg(int show) {
  g_show_dialog = show;
  return show;
}

}  // extern "C"
