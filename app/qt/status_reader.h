// The program's end of a converter's status channel: connects to its
// socket, checks the greeting's version and turns the messages into
// signals, one per kind (converter_state.h lists them). A converter
// without the channel, or with another version of it, only leaves the
// signals silent. The signals come on the reader's thread, directly.
#pragma once

#include <QLocalSocket>
#include <QObject>
#include <QString>

#include "converter/converter_state.h"
#include "converter/picture_messages.h"
#include "converter/status_message.h"

namespace korva::ui {

class StatusReader : public QObject {
  Q_OBJECT

 public:
  explicit StatusReader(QObject* parent = nullptr);

  // Connects to the socket at `path` (after leaving any earlier one).
  void Open(const QString& path);
  void Close();
  // Whether a converter has greeted with a version this program reads.
  bool Greeted() const { return greeted_; }
  // A message to the converter; false when there is no channel.
  bool Send(const status::Message& message);

 signals:
  void StateChanged(const korva::status::ConverterState& state);
  void ErrorReported(const korva::status::ConverterError& error);
  // A received picture begins; its rows follow when it says so.
  void PictureAnnounced(const korva::status::PictureInfo& picture);
  // Rows of it that read right.
  void RowsReceived(const korva::status::PictureRows& rows);
  // A converter has greeted with a version this program reads.
  void ConverterGreeted();
  // Every message after the greeting, known or not.
  void MessageReceived(const korva::status::Message& message);
  // The channel ended (the converter went, or spoke another version).
  void Closed();

 private:
  void Read();
  void Take(std::string_view line);

  QLocalSocket socket_;
  status::LineReader reader_;
  bool greeted_ = false;
};

}  // namespace korva::ui
