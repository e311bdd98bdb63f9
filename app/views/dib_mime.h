// DIBs between programs: the clipboard and drag and drop carry our packed
// DIB under application/x-korva-dib, and the picture as an image as well,
// so that other programs can take it. From other programs we take an image
// (any image type Qt reads) or a picture file, turned into a 24-bit DIB.
#pragma once

#include "platform/types.h"

class QMimeData;

namespace korva::ui {

inline constexpr char kDibMimeType[] = "application/x-korva-dib";

// New data holding the DIB (which stays the caller's): its packed bytes and,
// for a 24-bit DIB, its picture as an image.
QMimeData* NewDibMimeData(HDIB dib);

// Whether the data holds a picture that DibFromMimeData can make a DIB of:
// our DIB, an image, or a local picture file (by its name).
bool OffersDib(const QMimeData* data);
// That picture as a new DIB the caller owns: our DIB's bytes as they are
// (the fitter checks them), an image as a 24-bit DIB, or the first picture
// file read as the program opens files and widened to 24 bits. Null when
// there is none or it cannot be read.
HDIB DibFromMimeData(const QMimeData* data);

// The clipboard. Whether it offers a DIB is kept up to date as it changes,
// so the update handlers do not ask the clipboard's owner each time.
bool ClipboardOffersDib();
HDIB DibFromClipboard();
void PutDibOnClipboard(HDIB dib);

}  // namespace korva::ui
