#include "app/qt/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <memory>

#include "converter/status_message.h"

namespace korva::ui {

namespace {

constexpr int kHandOverMs = 10000;  // the first program may be busy starting

QString SocketPath(const QString& folder) { return folder + QStringLiteral("/instance"); }

void WriteLine(QLocalSocket& socket, const status::Message& message) {
  const std::string line = status::Format(message);
  socket.write(line.data(), static_cast<qint64>(line.size()));
}

}  // namespace

QString RuntimeFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/korva32");
}

SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {
  QDir().mkpath(folder_);
  QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) Serve(socket);
  });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::Claim() {
  auto lock = std::make_unique<QLockFile>(folder_ + QStringLiteral("/instance.lock"));
  lock->setStaleLockTime(0);  // held for the program's life; only a dead holder's lock is stale
  if (!lock->tryLock(0)) return false;  // a lock left by a program that died is taken over
  lock_ = std::move(lock);
  QLocalServer::removeServer(SocketPath(folder_));
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  server_.listen(SocketPath(folder_));
  return true;
}

bool SingleInstance::HandOver(const QStringList& files) {
  const QDeadlineTimer deadline(kHandOverMs);
  QLocalSocket socket;
  // The first program may hold the lock and not listen yet.
  for (;;) {
    socket.connectToServer(SocketPath(folder_));
    if (socket.waitForConnected(1000)) break;
    if (deadline.hasExpired()) return false;
    QThread::msleep(100);
  }
  for (const QString& file : files) WriteLine(socket, status::Message("open").Set("file", file.toStdString()));
  WriteLine(socket, status::Message("end"));
  if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) return false;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) return false;
  }
  return socket.readLine().trimmed() == "ok";
}

void SingleInstance::Serve(QLocalSocket* socket) {
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  auto reader = std::make_shared<status::LineReader>();
  auto files = std::make_shared<QStringList>();
  connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, files] {
    const QByteArray bytes = socket->readAll();
    bool ended = false;
    reader->Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                 [&](std::string_view line) {
                   const auto message = status::Parse(line);
                   if (!message || ended) return;
                   if (message->kind == "open" && message->Has("file")) {
                     *files << QString::fromStdString(message->Text("file"));
                   } else if (message->kind == "end") {
                     ended = true;
                   }
                 });
    if (!ended) return;
    socket->write("ok\n");
    socket->flush();
    emit OpenRequested(*files);
    files->clear();
  });
}

}  // namespace korva::ui
