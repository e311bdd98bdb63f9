#include "app/views/dib_mime.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

#include <cstring>

#include "picture/image_plugins.h"
#include "picture/import.h"
#include "platform/global_memory.h"

namespace korva::ui {

namespace {

// The first local file of the data that may hold a picture.
QString PictureFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && korva::NamesReadablePicture(url.toLocalFile().toStdString())) return url.toLocalFile();
  }
  return {};
}

HDIB DibFromFile(const QString& path) {
  HDIB dib = korva::ReadPictureFile(path.toStdString());
  return dib != nullptr ? korva::WidenDIBTo24(dib) : nullptr;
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

QMimeData* NewDibMimeData(HDIB dib) {
  auto* data = new QMimeData;
  GlobalLockGuard<BITMAPINFOHEADER> header(dib);
  if (!header) return data;
  data->setData(QString::fromLatin1(kDibMimeType),
                QByteArray(reinterpret_cast<const char*>(header.get()), static_cast<qsizetype>(header.size())));
  const QImage image = korva::ImageFromDib(header.get(), header.size());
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
  if (data->hasImage()) return korva::DibFromImage(qvariant_cast<QImage>(data->imageData()));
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
