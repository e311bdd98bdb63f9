#include "app/views/dib_mime.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QUrl>

#include <cstring>

#include "picture/dib24.h"
#include "picture/import.h"
#include "platform/global_memory.h"

namespace korva::ui {

namespace {

// Pictures of more pixels than this are not taken from other programs.
constexpr long long kMaxPixels = 1LL << 27;

// The first local file of the data that may hold a picture.
QString PictureFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString path = url.toLocalFile();
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (korva::FormatOfPath(path.toStdString()) != korva::PictureFormat::None ||
        QImageReader::supportedImageFormats().contains(suffix)) {
      return path;
    }
  }
  return {};
}

HDIB DibFromFile(const QString& path) {
  if (korva::FormatOfPath(path.toStdString()) != korva::PictureFormat::None) {
    HDIB dib = korva::ReadPictureFile(path.toStdString());
    return dib != nullptr ? korva::WidenDIBTo24(dib) : nullptr;
  }
  QImageReader reader(path);
  reader.setAutoTransform(true);
  return DibFromImage(reader.read());
}

HDIB CopyOfBytes(const QByteArray& bytes) {
  if (bytes.size() < static_cast<qsizetype>(sizeof(BITMAPINFOHEADER))) return nullptr;
  GlobalHandle block(GlobalAlloc(GHND, static_cast<std::size_t>(bytes.size())));
  GlobalLockGuard<char> copy(block.get());
  if (!copy) return nullptr;
  std::memcpy(copy.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return block.release();
}

}  // namespace

QImage ImageFromDib(const BITMAPINFOHEADER* header, std::size_t bytes) {
  if (header == nullptr || bytes < sizeof(BITMAPINFOHEADER)) return {};
  if (header->biBitCount != 24 || header->biCompression != BI_RGB) return {};
  const long long width = header->biWidth;
  const bool topDown = header->biHeight < 0;
  const long long height = topDown ? -static_cast<long long>(header->biHeight) : header->biHeight;
  if (width <= 0 || height <= 0 || width * height > kMaxPixels) return {};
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

HDIB DibFromImage(const QImage& source) {
  if (source.isNull() || static_cast<long long>(source.width()) * source.height() > kMaxPixels) return nullptr;
  const QImage image = source.convertToFormat(QImage::Format_RGB888);
  const int width = image.width(), height = image.height();
  const std::size_t stride = DIB24RowBytes(width);
  GlobalHandle block(NewDIB24(width, height));
  GlobalLockGuard<BYTE> bytes(block.get());
  if (!bytes) return nullptr;
  for (int y = 0; y < height; ++y) {
    const uchar* in = image.constScanLine(y);
    BYTE* row = bytes.get() + sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = in[3 * x + 2];
      row[3 * x + 1] = in[3 * x + 1];
      row[3 * x + 2] = in[3 * x];
    }
  }
  return block.release();
}

QMimeData* NewDibMimeData(HDIB dib) {
  auto* data = new QMimeData;
  GlobalLockGuard<BITMAPINFOHEADER> header(dib);
  if (!header) return data;
  data->setData(QString::fromLatin1(kDibMimeType),
                QByteArray(reinterpret_cast<const char*>(header.get()), static_cast<qsizetype>(header.size())));
  const QImage image = ImageFromDib(header.get(), header.size());
  if (!image.isNull()) data->setImageData(image);
  return data;
}

bool OffersDib(const QMimeData* data) {
  if (data == nullptr) return false;
  return data->hasFormat(QString::fromLatin1(kDibMimeType)) || data->hasImage() || !PictureFile(data).isEmpty();
}

HDIB DibFromMimeData(const QMimeData* data) {
  if (data == nullptr) return nullptr;
  if (data->hasFormat(QString::fromLatin1(kDibMimeType))) {
    return CopyOfBytes(data->data(QString::fromLatin1(kDibMimeType)));
  }
  if (data->hasImage()) return DibFromImage(qvariant_cast<QImage>(data->imageData()));
  const QString file = PictureFile(data);
  return file.isEmpty() ? nullptr : DibFromFile(file);
}

bool ClipboardOffersDib() {
  static bool offers = [] {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QObject::connect(clipboard, &QClipboard::dataChanged, clipboard,
                     [clipboard] { offers = OffersDib(clipboard->mimeData()); });
    return OffersDib(clipboard->mimeData());
  }();
  return offers;
}

HDIB DibFromClipboard() { return DibFromMimeData(QGuiApplication::clipboard()->mimeData()); }

void PutDibOnClipboard(HDIB dib) { QGuiApplication::clipboard()->setMimeData(NewDibMimeData(dib)); }

}  // namespace korva::ui
