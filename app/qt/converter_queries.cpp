#include "app/qt/converter_queries.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace korva::ui {

namespace {

constexpr int kListMs = 10000;
constexpr int kCheckMs = 20000;

// Standard output of the converter, or nothing when it did not answer.
QString Ask(const QStringList& arguments, int ms, int* exit_code = nullptr, QString* log = nullptr) {
  QProcess converter;
  converter.start(ConverterProgram(), arguments, QIODevice::ReadOnly);
  if (!converter.waitForFinished(ms)) {
    converter.kill();
    converter.waitForFinished();
    if (exit_code) *exit_code = -1;
    return {};
  }
  if (exit_code) *exit_code = converter.exitStatus() == QProcess::NormalExit ? converter.exitCode() : -1;
  if (log) *log = QString::fromLocal8Bit(converter.readAllStandardError());
  return QString::fromLocal8Bit(converter.readAllStandardOutput());
}

}  // namespace

QString ConverterProgram() {
  const QString chosen = qEnvironmentVariable("KORVA_CONVERTER");
  return chosen.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/korva-converter") : chosen;
}

QStringList ToArguments(const std::vector<std::string>& options) {
  QStringList arguments;
  for (const std::string& option : options) arguments << QString::fromStdString(option);
  return arguments;
}

QList<SoundDevice> ConverterSoundDevices() {
  // "  3  USB Audio CODEC ... ALSA   in 2  out 2  48000 Hz": the name, then the channels.
  static const QRegularExpression line(QStringLiteral("^\\s*\\d+\\s+(.*\\S)\\s+\\S+\\s+in (\\d+)\\s+out (\\d+)"));
  QList<SoundDevice> devices;
  for (const QString& text : Ask({QStringLiteral("--list-devices")}, kListMs).split('\n')) {
    const auto match = line.match(text);
    if (match.hasMatch()) devices.append({match.captured(1), match.captured(2).toInt() > 0, match.captured(3).toInt() > 0});
  }
  return devices;
}

QList<RigModel> ConverterRigModels() {
  QList<RigModel> rigs;
  for (const QString& text : Ask({QStringLiteral("--list-rigs")}, kListMs).split('\n')) {
    const QStringList parts = text.split('\t');
    bool number = false;
    const int model = parts.value(0).toInt(&number);
    if (parts.size() >= 3 && number && model > 0) rigs.append({model, parts[1].trimmed(), parts[2].trimmed()});
  }
  std::sort(rigs.begin(), rigs.end(), [](const RigModel& a, const RigModel& b) {
    const int maker = QString::compare(a.maker, b.maker, Qt::CaseInsensitive);
    return maker != 0 ? maker < 0 : QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
  });
  return rigs;
}

QStringList CheckStation(const std::vector<std::string>& options) {
  int exit_code = 0;
  QString log;
  const QString problems = Ask(QStringList{QStringLiteral("--check")} + ToArguments(options), kCheckMs, &exit_code, &log);
  if (exit_code == 0) return {};
  QStringList lines = problems.split('\n', Qt::SkipEmptyParts);
  if (lines.isEmpty())
    lines << (exit_code < 0 ? QCoreApplication::translate("ConverterQueries", "korva-converter antwortet nicht")
                            : log.trimmed());
  return lines;
}

}  // namespace korva::ui
