// CChildFrame: the frame of every document window inside the main frame's
// MDI area. It asks its document before it closes and keeps its picture area
// at 4:3 while the operator drags an edge.
#pragma once

#include <QMdiSubWindow>

#include <string>

#include "app/shell/frame_sizing.h"
#include "app/framework/command_target.h"

namespace korva::ui {
class View;
}

class CChildFrame : public QMdiSubWindow, public korva::ui::CommandTarget {
  Q_OBJECT

 public:
  // Takes the view; the frame has the size of a new frame for `windowWidth`.
  CChildFrame(korva::ui::View* view, int windowWidth);
  ~CChildFrame() override;

  korva::ui::View* GetActiveView() const { return view_; }
  void ShowTitle(const std::string& title);
  // Brings the frame to the front as the active window (restoring it when
  // it is minimized).
  void ActivateFrame();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  korva::ui::DragEdge EdgeAt(const QPoint& pos) const;

  korva::ui::View* view_;
  korva::ui::DragEdge dragging_ = korva::ui::DragEdge::None;
};
