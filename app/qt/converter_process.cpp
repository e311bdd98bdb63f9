#include "app/qt/converter_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QDeadlineTimer>

#include <cstdio>

namespace korva::ui {

namespace {

constexpr int kStartMs = 20000;  // PortAudio's start on a busy sound server may take seconds
constexpr int kStopMs = 5000;
const QString kLogPrefix = QStringLiteral("korva-converter: ");

}  // namespace

ConverterProcess::ConverterProcess(QObject* parent) : QObject(parent) {
  process_.setChildProcessModifier([] {
    ::setsid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  });
  connect(&process_, &QProcess::readyReadStandardError, this, &ConverterProcess::ReadLog);
  connect(&process_, &QProcess::finished, this, [this] {
    ReadLog();
    if (stopping_) return;
    reason_ = EndReason();
    emit Ended(reason_);
  });
}

ConverterProcess::~ConverterProcess() { Stop(); }

bool ConverterProcess::Start(const QString& program, const QStringList& arguments) {
  Stop();
  port_.clear();
  reason_.clear();
  last_log_line_.clear();
  stopping_ = true;  // an end while starting is told by the answer, not by Ended
  process_.start(program, arguments, QIODevice::ReadOnly);
  if (!process_.waitForStarted(kStartMs)) {
    reason_ = program + QStringLiteral(": ") + process_.errorString();
    stopping_ = false;
    return false;
  }
  const QDeadlineTimer deadline(kStartMs);
  while (!process_.canReadLine() && process_.state() == QProcess::Running && !deadline.hasExpired()) {
    process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
  }
  ReadLog();
  if (!process_.canReadLine()) {
    if (process_.state() == QProcess::Running) {
      process_.kill();
      process_.waitForFinished(kStopMs);
      reason_ = tr("keine Antwort");
    } else {
      process_.waitForFinished(kStopMs);
      reason_ = EndReason();
    }
    ReadLog();
    stopping_ = false;
    return false;
  }
  port_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  stopping_ = false;
  return true;
}

bool ConverterProcess::RefusedArguments() const {
  constexpr int kUsageStatus = 2;  // korva-converter's answer to options it does not know
  return port_.isEmpty() && process_.state() == QProcess::NotRunning &&
         process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == kUsageStatus;
}

void ConverterProcess::Stop() {
  if (process_.state() == QProcess::NotRunning) return;
  stopping_ = true;
  process_.terminate();
  if (!process_.waitForFinished(kStopMs)) {
    process_.kill();
    process_.waitForFinished(kStopMs);
  }
  stopping_ = false;
}

void ConverterProcess::ReadLog() {
  process_.setReadChannel(QProcess::StandardError);
  const bool ended = process_.state() == QProcess::NotRunning;
  while (process_.canReadLine() || (ended && process_.bytesAvailable() > 0)) {
    const QByteArray line = process_.canReadLine() ? process_.readLine() : process_.readAll() + '\n';
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    last_log_line_ = QString::fromLocal8Bit(line).trimmed();
  }
  process_.setReadChannel(QProcess::StandardOutput);
}

QString ConverterProcess::EndReason() const {
  if (process_.exitStatus() == QProcess::CrashExit) return tr("von außen beendet");
  if (process_.exitCode() == 0) return tr("beendet");
  if (!last_log_line_.isEmpty()) {
    return last_log_line_.startsWith(kLogPrefix) ? last_log_line_.mid(kLogPrefix.size()) : last_log_line_;
  }
  return tr("Ende mit Status %1").arg(process_.exitCode());
}

}  // namespace korva::ui
