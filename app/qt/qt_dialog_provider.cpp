#include "app/qt/qt_dialog_provider.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>

#include <map>

#include "app/framework/modal.h"
#include "platform/beep.h"
#include "platform/cursor.h"
#include "platform/message_box.h"

namespace korva::ui {

namespace {

using korva::ControlKind;

// The widget of a template dialog; Escape and the close box count as Cancel.
class TemplateDialog : public QDialog {
 public:
  explicit TemplateDialog(korva::Dialog& model, QWidget* parent) : QDialog(parent), model_(model) {}

  void reject() override {
    model_.click(IDCANCEL);
    Finish();
  }
  // Closes the widget once the dialog procedure has ended the dialog.
  void Finish() {
    if (model_.ended()) done(static_cast<int>(model_.result()));
  }
  std::map<int, QWidget*> widgets;

 private:
  korva::Dialog& model_;
};

QRect Place(const korva::ControlTemplate& c, const QFontMetrics& metrics) {
  // Dialog units: a quarter of the average character width, an eighth of
  // the character height.
  const int bx = metrics.averageCharWidth(), by = metrics.height();
  return {c.x * bx / 4, c.y * by / 8, c.cx * bx / 4, c.cy * by / 8};
}

Qt::Alignment Alignment(korva::TextAlign align) {
  switch (align) {
    case korva::TextAlign::Center:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    case korva::TextAlign::Right:
      return Qt::AlignRight | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

// What the library wrote on a label, a button or the caption, in the
// program's language (the libraries' texts: library_texts.cpp).
QString Shown(const std::string& s) { return QCoreApplication::translate("LibraryDialog", s.c_str()); }

void Mirror(TemplateDialog& widget, korva::Dialog& model, int id) {
  const auto it = widget.widgets.find(id);
  korva::Control* control = model.control(id);
  if (it == widget.widgets.end() || control == nullptr) return;
  QWidget* w = it->second;
  w->setEnabled(control->enabled());
  if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    if (edit->text() != Text(control->text)) edit->setText(Text(control->text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setText(Shown(control->text));
    if (button->isCheckable()) button->setChecked(control->checked);
  } else if (auto* label = qobject_cast<QLabel*>(w)) {
    label->setText(Shown(control->text));
  } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
    group->setTitle(Shown(control->text));
  }
}

TemplateDialog* Build(korva::Dialog& model) {
  const korva::DialogTemplate& t = model.dialogTemplate();
  auto* dialog = new TemplateDialog(model, QApplication::activeWindow());
  dialog->setWindowTitle(Shown(t.caption));
  const QFontMetrics metrics(dialog->font());
  korva::ControlTemplate whole;
  whole.cx = t.cx;
  whole.cy = t.cy;
  const QRect size = Place(whole, metrics);
  dialog->setFixedSize(size.width(), size.height());
  // Group boxes first, so that the controls inside stay above them.
  for (int pass = 0; pass < 2; ++pass) {
    for (const korva::ControlTemplate& c : t.controls) {
      if ((c.kind == ControlKind::GroupBox) != (pass == 0)) continue;
      QWidget* w = nullptr;
      switch (c.kind) {
        case ControlKind::Static: {
          auto* label = new QLabel(Shown(c.text), dialog);
          label->setAlignment(Alignment(c.align));
          w = label;
          break;
        }
        case ControlKind::Edit: {
          auto* edit = new QLineEdit(Text(c.text), dialog);
          QObject::connect(edit, &QLineEdit::textChanged, dialog, [&model, id = c.id](const QString& text) {
            if (korva::Control* control = model.control(id)) control->text = text.toStdString();
          });
          w = edit;
          break;
        }
        case ControlKind::PushButton:
        case ControlKind::DefPushButton: {
          auto* button = new QPushButton(Shown(c.text), dialog);
          button->setDefault(c.kind == ControlKind::DefPushButton);
          button->setAutoDefault(false);
          w = button;
          break;
        }
        case ControlKind::AutoRadioButton: {
          auto* button = new QRadioButton(Shown(c.text), dialog);
          button->setAutoExclusive(false);
          w = button;
          break;
        }
        case ControlKind::AutoCheckBox:
          w = new QCheckBox(Shown(c.text), dialog);
          break;
        case ControlKind::GroupBox:
          w = new QGroupBox(Shown(c.text), dialog);
          break;
        case ControlKind::HorizontalRule: {
          auto* rule = new QFrame(dialog);
          rule->setFrameShape(QFrame::HLine);
          rule->setFrameShadow(QFrame::Sunken);
          w = rule;
          break;
        }
      }
      w->setGeometry(Place(c, metrics));
      if (c.id >= 0) w->setObjectName(QString::number(c.id));
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(button, &QAbstractButton::clicked, dialog, [dialog, &model, id = c.id] {
          model.click(id);
          // Mirror the whole group: a radio click changes its neighbours.
          for (const auto& [other, widget] : dialog->widgets) Mirror(*dialog, model, other);
          dialog->Finish();
        });
      }
      if (c.id >= 0) dialog->widgets[c.id] = w;
    }
  }
  for (const auto& [id, widget] : dialog->widgets) Mirror(*dialog, model, id);
  model.provider_data = dialog;
  return dialog;
}

}  // namespace

INT_PTR QtDialogProvider::runModal(korva::Dialog& dialog) {
  if (QCoreApplication::instance() == nullptr) return -1;
  TemplateDialog* widget = Build(dialog);
  dialog.on_changed = [widget, &dialog](int id) { Mirror(*widget, dialog, id); };
  widget->setWindowModality(Qt::ApplicationModal);
  RunModal(*widget);
  dialog.on_changed = nullptr;
  dialog.provider_data = nullptr;
  delete widget;
  return dialog.ended() ? dialog.result() : IDCANCEL;
}

bool QtDialogProvider::showModeless(korva::Dialog& dialog) {
  if (QCoreApplication::instance() == nullptr) return false;
  TemplateDialog* widget = Build(dialog);
  dialog.on_changed = [widget, &dialog](int id) {
    Mirror(*widget, dialog, id);
    // The library works on this thread meanwhile: let the dialog show it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  widget->show();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return true;
}

void QtDialogProvider::destroy(korva::Dialog& dialog) {
  dialog.on_changed = nullptr;
  delete static_cast<TemplateDialog*>(dialog.provider_data);
  dialog.provider_data = nullptr;
}

void InstallQtHooks() {
  static QtDialogProvider provider;
  korva::SetDialogProvider(&provider);
  korva::SetCursorHook([](korva::CursorShape shape) {
    static bool waiting = false;
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QThread::currentThread() != app->thread()) return;
    if (shape == korva::CursorShape::Wait && !waiting) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      waiting = true;
    } else if (shape == korva::CursorShape::Arrow && waiting) {
      QApplication::restoreOverrideCursor();
      waiting = false;
    }
  });
  korva::SetBeepHook([](DWORD, DWORD) {
    if (QCoreApplication::instance() == nullptr) return;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QApplication::beep(); }, Qt::QueuedConnection);
  });
}

}  // namespace korva::ui
