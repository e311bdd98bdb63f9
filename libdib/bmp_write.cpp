// Writing BMP files: a file header in front of the block as it stands.
#include "korva/dib.h"
#include "libdib/dib_layout.h"
#include "libdib/file.h"
#include "libdib/report.h"

using korva::dib::Report;

// The DIB is checked before the file is created, so a missing DIB never truncates or creates a
// file at path.
extern "C" BOOL WriteDIB(const char* path, HDIB dib) {
  korva::dib::LockedDib locked(dib);
  if (!locked.hasHeader()) {
    Report("WriteDIB: Keine DIB vorhanden!");
    return FALSE;
  }
  if (path == nullptr) {
    Report("WriteDIB: Keine Dateiname vorhanden!");
    return FALSE;
  }
  korva::dib::File file(path, korva::dib::File::Mode::Create);
  if (!file.isOpen()) {
    Report("WriteDIB: Fehler beim Erzeugen der Datei!");
    return FALSE;
  }
  const BITMAPINFOHEADER& header = locked.header();
  // Pixels start behind the file header, the 40-byte header, 4 bytes per table entry and 12 mask
  // bytes for bit fields; an 8-bit picture with 256 entries puts them 40 + 1024 bytes past the
  // file header.
  const std::uint64_t offset = sizeof(BITMAPFILEHEADER) + korva::dib::kHeaderSize +
                               4 * std::uint64_t(korva::dib::ColourCount(header)) +
                               (header.biCompression == BI_BITFIELDS ? korva::dib::kMaskBytes : 0);
  // bfSize counts the whole locked block, because the block is written out as it stands, trailing
  // bytes included.
  const BITMAPFILEHEADER file_header{0x4D42, DWORD(locked.size() + sizeof(BITMAPFILEHEADER)), 0, 0,
                                     DWORD(offset)};
  korva::dib::WaitCursor wait;
  if (file.write(&file_header, sizeof file_header) != sizeof file_header ||
      file.write(locked.data(), locked.size()) != locked.size()) {
    Report("WriteDIB: Fehler beim Schreiben in die Datei!");
    return FALSE;
  }
  return TRUE;
}
