#include "app/qt/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "app/core/language.h"
#include "app/framework/modal.h"
#include "app/qt/message_translation.h"
#include "platform/message_box.h"

namespace korva::ui {

namespace {

std::atomic<int> g_ui_waiting{0};

struct Request {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool started = false;
  bool cancelled = false;
  bool done = false;
  int answer = IDOK;
};

QMessageBox::StandardButtons Buttons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
      return QMessageBox::Yes | QMessageBox::No;
    default:
      return QMessageBox::Ok;
  }
}

QMessageBox::Icon Icon(UINT type) {
  switch (type & 0x00F0) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int Answer(int button) {
  switch (button) {
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return IDOK;
  }
}

// Answers IDOK, IDCANCEL, IDYES or IDNO.
int ShowMessageBox(const std::string& text, const std::string& caption, UINT type) {
  const QString shown = CurrentLanguage() == Language::English ? TranslatedMessage(text) : QString::fromStdString(text);
  QMessageBox box(Icon(type), QString::fromStdString(caption), shown, Buttons(type), QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  if ((type & MB_DEFBUTTON2) && (type & MB_TYPEMASK) != MB_OK) {
    const auto buttons = box.buttons();
    if (buttons.size() > 1) box.setDefaultButton(qobject_cast<QPushButton*>(buttons[1]));
  }
  RunModal(box);
  return Answer(box.standardButton(box.clickedButton()));
}

bool OnUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

int FromWorker(const std::string& text, const std::string& caption, UINT type) {
  auto request = std::make_shared<Request>();
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [request, text, caption, type] {
        {
          std::lock_guard lock(request->mutex);
          if (request->cancelled) return;
          request->started = true;
        }
        const int answer = ShowMessageBox(text, caption, type);
        std::lock_guard lock(request->mutex);
        request->answer = answer;
        request->done = true;
        request->done_signal.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(request->mutex);
  while (!request->done) {
    if (!request->started && g_ui_waiting > 0) {
      request->cancelled = true;
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
      return DefaultMessageBoxAnswer(type);
    }
    request->done_signal.wait_for(lock, std::chrono::milliseconds(20));
  }
  return request->answer;
}

}  // namespace

void InstallQtMessageBoxes() {
  SetMessageBoxHandler([](HWND, const std::string& text, const std::string& caption, UINT type) {
    if (QCoreApplication::instance() == nullptr) {
      std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
      return DefaultMessageBoxAnswer(type);
    }
    return OnUiThread() ? ShowMessageBox(text, caption, type) : FromWorker(text, caption, type);
  });
}

UiThreadWaiting::UiThreadWaiting() { ++g_ui_waiting; }
UiThreadWaiting::~UiThreadWaiting() { --g_ui_waiting; }

}  // namespace korva::ui
