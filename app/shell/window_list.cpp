#include "app/shell/window_list.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include "app/dialogs/dialog_fields.h"
#include "app/framework/modal.h"

namespace korva::ui {

namespace {

constexpr int kListed = 9;

void Activate(QMdiSubWindow* window) {
  if (window->isMinimized()) window->showNormal();
  if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
}

QString Escaped(QString title) { return title.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

WindowList::WindowList(QMdiArea* area, QMenu* menu) : QObject(menu), area_(area), menu_(menu) {
  connect(menu, &QMenu::aboutToShow, this, &WindowList::Update);
}

void WindowList::Update() {
  for (QAction* entry : entries_) delete entry;
  entries_.clear();
  QList<QMdiSubWindow*> windows = area_->subWindowList(QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  QMdiSubWindow* active = area_->currentSubWindow();
  const bool more = windows.size() > kListed;
  // The active window is always listed: past the ninth it takes the ninth place.
  if (more && windows.indexOf(active) >= kListed) windows[kListed - 1] = active;
  entries_.push_back(menu_->addSeparator());
  for (int i = 0; i < windows.size() && i < kListed; ++i) {
    QAction* entry = menu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(Escaped(windows[i]->windowTitle())));
    entry->setCheckable(true);
    entry->setChecked(windows[i] == active);
    connect(entry, &QAction::triggered, this, [window = QPointer<QMdiSubWindow>(windows[i])] {
      if (window) Activate(window);
    });
    entries_.push_back(entry);
  }
  if (more) {
    QAction* entry = menu_->addAction(tr("Weitere Fenster..."));
    connect(entry, &QAction::triggered, this, &WindowList::ChooseFromAll);
    entries_.push_back(entry);
  }
}

void WindowList::ChooseFromAll() {
  if (QMdiSubWindow* window = ChooseWindow(area_->window(), area_)) Activate(window);
}

QMdiSubWindow* ChooseWindow(QWidget* parent, QMdiArea* area) {
  const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
  QDialog dialog(parent);
  dialog.setWindowTitle(QCoreApplication::translate("korva::ui::WindowList", "Fenster auswählen"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("windows"));
  for (QMdiSubWindow* window : windows) list->addItem(window->windowTitle());
  list->setCurrentRow(static_cast<int>(windows.indexOf(area->currentSubWindow())));
  layout->addWidget(list);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(NewOkCancel(&dialog));
  // The windows may change while the dialog is open.
  QList<QPointer<QMdiSubWindow>> guarded;
  for (QMdiSubWindow* window : windows) guarded << window;
  if (RunModal(dialog) != QDialog::Accepted) return nullptr;
  const int row = list->currentRow();
  return row >= 0 && row < guarded.size() ? guarded[row].data() : nullptr;
}

}  // namespace korva::ui
