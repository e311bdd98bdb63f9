// korva-converter as the program's child: started in a session of its own
// (a Ctrl+C in the terminal is the program's to handle, not the
// converter's) and ended with the program even when the program is killed.
// Its log goes on to the program's standard error; its last line is kept
// to tell why it ended.
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace korva::ui {

class ConverterProcess : public QObject {
  Q_OBJECT

 public:
  explicit ConverterProcess(QObject* parent = nullptr);
  ~ConverterProcess() override;

  // Starts the converter and waits until it names its port; false when it
  // ended or stayed silent first (FailureReason says why).
  bool Start(const QString& program, const QStringList& arguments);
  // Ends it (SIGTERM, so that it releases the transmitter; killed when it
  // does not go).
  void Stop();
  bool Running() const { return process_.state() != QProcess::NotRunning; }
  const QString& Port() const { return port_; }
  qint64 ProcessId() const { return process_.processId(); }
  const QString& FailureReason() const { return reason_; }
  // The start failed because the converter refused its command line.
  bool RefusedArguments() const;

 signals:
  // It ended without Stop; `reason` is its last log line or how it ended.
  void Ended(const QString& reason);

 private:
  void ReadLog();
  QString EndReason() const;

  QProcess process_;
  QString port_;
  QString reason_;
  QString last_log_line_;
  bool stopping_ = false;
};

}  // namespace korva::ui
