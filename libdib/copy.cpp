// Byte-identical copies of whole blocks.
#include <cstring>

#include "korva/dib.h"
#include "libdib/report.h"

extern "C" HDIB CopyDIB(HDIB dib) {
  if (dib == nullptr) {
    korva::dib::Report("CopyDIB: Keine DIB vorhanden!");
    return nullptr;
  }
  // The size comes from the block, not from its header, so any bytes beyond the picture and any
  // odd header come across unchanged.
  const std::size_t size = GlobalSize(dib);
  HDIB copy = GlobalAlloc(GHND, size);
  if (copy == nullptr) {
    korva::dib::Report("CopyDIB: Zu wenig Speicher für DIB vorhanden!");
    return nullptr;
  }
  std::memcpy(GlobalLock(copy), GlobalLock(dib), size);
  GlobalUnlock(copy);
  GlobalUnlock(dib);
  return copy;
}
