#include "app/qt/status_reader.h"

#include <QSignalBlocker>

namespace korva::ui {

StatusReader::StatusReader(QObject* parent) : QObject(parent) {
  connect(&socket_, &QLocalSocket::readyRead, this, &StatusReader::Read);
  connect(&socket_, &QLocalSocket::disconnected, this, [this] {
    greeted_ = false;
    emit Closed();
  });
}

void StatusReader::Open(const QString& path) {
  Close();
  socket_.connectToServer(path);
}

void StatusReader::Close() {
  {
    const QSignalBlocker quiet(&socket_);  // leaving on purpose is no end to report
    socket_.abort();
  }
  reader_ = status::LineReader();
  greeted_ = false;
}

bool StatusReader::Send(const status::Message& message) {
  if (!greeted_) return false;
  const std::string line = status::Format(message);
  const bool written = socket_.write(line.data(), static_cast<qint64>(line.size())) == static_cast<qint64>(line.size());
  // On its way before anything the program sends the converter next on the
  // port, such as a transmit start after a mode choice.
  socket_.flush();
  return written;
}

void StatusReader::Read() {
  const QByteArray bytes = socket_.readAll();
  reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
               [this](std::string_view line) { Take(line); });
}

void StatusReader::Take(std::string_view line) {
  if (socket_.state() != QLocalSocket::ConnectedState) return;  // left after a wrong greeting
  const auto message = status::Parse(line);
  if (!greeted_) {
    if (message && status::GreetingVersion(*message) == status::kVersion) {
      greeted_ = true;
      emit ConverterGreeted();
    } else {
      socket_.abort();
    }
    return;
  }
  if (!message) return;
  emit MessageReceived(*message);
  if (message->kind == status::kStateKind) emit StateChanged(status::StateFrom(*message));
  else if (message->kind == status::kErrorKind) emit ErrorReported(status::ErrorFrom(*message));
  else if (message->kind == status::kPictureKind) emit PictureAnnounced(status::PictureInfoFrom(*message));
  else if (message->kind == status::kRowsKind) {
    if (const auto rows = status::RowsFrom(*message)) emit RowsReceived(*rows);
  }
}

}  // namespace korva::ui
