// Pictures through Qt's image plugins: the formats the program's own
// libraries do not read (PNG, GIF, WebP and whatever else the plugins on the
// machine read), and images that other programs hand over. No widgets: a
// QImage is plain memory. A library of its own (korva_picture_plugins), so
// that what has no use for it (the converter, the transfer core) neither
// links nor loads Qt.
#pragma once

#include <QImage>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

namespace korva {

// Images of more pixels than this are refused (decoded they would pass
// 500 MB).
inline constexpr long long kMaxImagePixels = 1LL << 27;

// Makes the import read through the plugins (import.h): call once at start.
void InstallImagePlugins();

// Lower-case file name extensions of the formats the plugins read.
std::vector<std::string> ImagePluginExtensions();

// The format the plugins recognise in the file's content ("png", "jpeg",
// ...); empty when none does.
std::string ImageFileFormat(const std::string& path);

// The file as a 24-bit DIB, turned by any orientation it records, its
// transparent parts laid over the frame's grey. Null when the plugins do not
// recognise the content, cannot read it, or it has too many pixels.
HDIB ReadImageFile(const std::string& path);

// The orientation (1 to 8, see orientation.h) that the plugin for `format`
// reads from the file, such as a TIFF's Orientation tag; 1 when it reads
// none.
int ImageFileOrientation(const std::string& path, const char* format);

// A 24-bit DIB of the image, transparent parts over the frame's grey; null
// for a null image or one of too many pixels.
HDIB DibFromImage(const QImage& image);

// The picture of a 24-bit uncompressed DIB of `bytes` readable bytes; a null
// image for any other DIB or one whose pixels the bytes cannot hold.
QImage ImageFromDib(const BITMAPINFOHEADER* header, std::size_t bytes);

}  // namespace korva
