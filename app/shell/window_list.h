// The open document windows listed below the commands of the "Fenster"
// menu: "&1 title" to "&9 title", the active one checked, and "Weitere
// Fenster..." for the rest when there are more than nine. Choosing an entry
// activates that window.
#pragma once

#include <QObject>

#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace korva::ui {

class WindowList : public QObject {
  Q_OBJECT

 public:
  // Keeps `menu`'s list up to date each time it opens.
  WindowList(QMdiArea* area, QMenu* menu);

  void Update();

 private:
  void ChooseFromAll();

  QMdiArea* area_;
  QMenu* menu_;
  std::vector<QAction*> entries_;  // the separator and the entries of the last opening
};

// The "Fenster auswählen" dialog of "Weitere Fenster...": every window, the
// active one selected. The chosen window, or null when cancelled.
QMdiSubWindow* ChooseWindow(QWidget* parent, QMdiArea* area);

}  // namespace korva::ui
