// One program per user: the first korva32 holds a lock file and listens on
// a local socket, both in the user's runtime folder; a later one hands its
// files over (as its --open asks) and ends. The lines on the socket are
// the status channel's (status_message.h): "open file=PATH" for each file,
// then "end"; the first program answers "ok".
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

namespace korva::ui {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  // `folder`: where the lock and the socket lie (made if missing).
  explicit SingleInstance(const QString& folder, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when no other program holds the lock: this one then listens.
  bool Claim();
  // Hands `files` (absolute paths) to the program that holds the lock;
  // false when none answered in time.
  bool HandOver(const QStringList& files);

 signals:
  // A later program asked this one to open `files` (possibly none: it was
  // only started again).
  void OpenRequested(const QStringList& files);

 private:
  void Serve(class QLocalSocket* socket);

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
};

// The program's folder in the user's runtime folder ($XDG_RUNTIME_DIR/korva32).
QString RuntimeFolder();

}  // namespace korva::ui
