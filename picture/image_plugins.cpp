#include "picture/image_plugins.h"

#include <QFile>
#include <QImageReader>

#include "picture/dib24.h"
#include "picture/frame.h"
#include "picture/import.h"
#include "platform/global_memory.h"

namespace korva {

namespace {

// The plugins' turns, as the orientation numbers that cameras record.
int OrientationOf(QImageIOHandler::Transformations turn) {
  switch (turn.toInt()) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
  }
}

bool TooLarge(long long width, long long height) { return width * height > kMaxImagePixels; }

// A colour of `alpha` coverage laid over the frame's grey.
BYTE OverFrame(unsigned colour, unsigned alpha) {
  return static_cast<BYTE>((colour * alpha + kFrameFill * (255 - alpha) + 127) / 255);
}

}  // namespace

void InstallImagePlugins() {
  static const ImagePluginReader reader{ImagePluginExtensions, ReadImageFile, ImageFileOrientation};
  InstallImagePluginReader(&reader);
}

std::vector<std::string> ImagePluginExtensions() {
  std::vector<std::string> extensions;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    extensions.push_back(format.toLower().toStdString());
  }
  return extensions;
}

std::string ImageFileFormat(const std::string& path) {
  return QImageReader::imageFormat(QFile::decodeName(path.c_str())).toStdString();
}

HDIB ReadImageFile(const std::string& path) {
  QImageReader reader(QFile::decodeName(path.c_str()));
  reader.setAutoTransform(true);
  if (!reader.canRead()) return nullptr;
  const QSize size = reader.size();
  if (size.isValid() && TooLarge(size.width(), size.height())) return nullptr;
  return DibFromImage(reader.read());
}

int ImageFileOrientation(const std::string& path, const char* format) {
  QImageReader reader(QFile::decodeName(path.c_str()), format);
  return reader.canRead() ? OrientationOf(reader.transformation()) : 1;
}

HDIB DibFromImage(const QImage& source) {
  if (source.isNull() || TooLarge(source.width(), source.height())) return nullptr;
  const bool alpha = source.hasAlphaChannel();
  const QImage image = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  const int width = image.width(), height = image.height();
  const std::size_t stride = DIB24RowBytes(width);
  GlobalHandle block(NewDIB24(width, height));
  GlobalLockGuard<BYTE> bytes(block.get());
  if (!bytes || image.isNull()) return nullptr;
  for (int y = 0; y < height; ++y) {
    const uchar* in = image.constScanLine(y);
    BYTE* row = bytes.get() + sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x, row += 3) {
      if (alpha) {
        const uchar* p = in + 4 * x;
        row[0] = OverFrame(p[2], p[3]);
        row[1] = OverFrame(p[1], p[3]);
        row[2] = OverFrame(p[0], p[3]);
      } else {
        const uchar* p = in + 3 * x;
        row[0] = p[2];
        row[1] = p[1];
        row[2] = p[0];
      }
    }
  }
  return block.release();
}

QImage ImageFromDib(const BITMAPINFOHEADER* header, std::size_t bytes) {
  if (header == nullptr || bytes < sizeof(BITMAPINFOHEADER)) return {};
  if (header->biBitCount != 24 || header->biCompression != BI_RGB) return {};
  const long long width = header->biWidth;
  const bool topDown = header->biHeight < 0;
  const long long height = topDown ? -static_cast<long long>(header->biHeight) : header->biHeight;
  if (width <= 0 || height <= 0 || TooLarge(width, height)) return {};
  // The pixels follow the header and any colour table, as the fitter takes them.
  const unsigned long long offset = sizeof(BITMAPINFOHEADER) + 4ULL * header->biClrUsed;
  const std::size_t stride = DIB24RowBytes(width);
  if (offset > bytes || static_cast<unsigned long long>(height) > (bytes - offset) / stride) return {};
  const auto* pixels = reinterpret_cast<const uchar*>(header) + offset;
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
  if (image.isNull()) return {};
  for (long long y = 0; y < height; ++y) {
    const uchar* row = pixels + (topDown ? y : height - 1 - y) * stride;
    uchar* out = image.scanLine(static_cast<int>(y));
    for (long long x = 0; x < width; ++x) {
      out[3 * x] = row[3 * x + 2];
      out[3 * x + 1] = row[3 * x + 1];
      out[3 * x + 2] = row[3 * x];
    }
  }
  return image;
}

}  // namespace korva
