// The editing that both picture windows offer: the clipboard, the
// cut-select tracker, dragging pictures out and dropping them in, and
// placing a picture inside the picture.
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "app/framework/document.h"
#include "app/framework/drag.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/views/dib_mime.h"
#include "app/views/korva32_doc.h"
#include "app/views/picture_window.h"
#include "picture/image_plugins.h"
#include "picture/picture.h"
#include "picture/view_geometry.h"

namespace korva::ui {

namespace {

// A picture dragged in is moved when the source allows it, else taken as proposed.
void AcceptAsMove(QDropEvent* event) {
  if (event->possibleActions() & Qt::MoveAction) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->acceptProposedAction();
  }
}

}  // namespace

void PictureWindow::RegisterEditing() {
  On(cmd::kEditPaste, [this] { OnPaste(); });
  OnUpdateUI(cmd::kEditPaste, [](CmdUI& cmd) { cmd.Enable(ClipboardOffersDib()); });
  On(cmd::kEditCopy, [this] { OnCopy(); });
  OnUpdateUI(cmd::kEditCopy, [this](CmdUI& cmd) { cmd.Enable(PictureOf().Header() != nullptr); });
  On(cmd::kEditCut, [this] { OnCutSelect(); });
  OnUpdateUI(cmd::kEditCut, [this](CmdUI& cmd) { cmd.SetRadio(cut_select_); });
  On(cmd::kPictureInPicture, [this] { OnPictureInPicture(); });
  OnUpdateUI(cmd::kPictureInPicture, [](CmdUI& cmd) { cmd.Enable(ClipboardOffersDib()); });
}

// --- Clipboard ------------------------------------------------------------------

void PictureWindow::OnPaste() {
  GlobalHandle dib(DibFromClipboard());
  if (dib) {
    GlobalLockGuard<BITMAPINFOHEADER> header(dib.get());
    UpdatePictureViews();
    PictureOf().FitDIB(header.get(), header.size(), 0, 10, 10, 180);
  }
  UpdatePictureViews();
  Transfer().callSignStamped = 0;
}

void PictureWindow::OnCopy() {
  GlobalHandle dib(PictureOf().CreateDataSource());
  if (dib) PutDibOnClipboard(dib.get());
}

void PictureWindow::OnCutSelect() {
  cut_select_ = !cut_select_;
  SyncTracker();
  update();
}

void PictureWindow::OnPictureInPicture() {
  HDIB dib = DibFromClipboard();
  if (dib == nullptr) return;
  BeginPlacement(dib);
  UpdatePictureViews();
}

// --- The tracker ----------------------------------------------------------------

void PictureWindow::SyncTracker() {
  if (tracker_.Tracking() || text_.TextMode() || !(cut_select_ || picture_in_picture_)) return;
  tracker_.rect = selection_;
  if (picture_in_picture_ && !placement_image_.isNull()) {
    tracker_.rect.bottom = AspectBottom(tracker_.rect, placement_image_.width(), placement_image_.height());
  }
}

void PictureWindow::SetTrackerCursor(const QPoint& at) {
  if (cut_select_ || picture_in_picture_ || (text_.TextMode() && TrackerCursorInTextMode())) {
    SyncTracker();
    if (const auto shape = tracker_.CursorAt(at.x(), at.y())) {
      setCursor(*shape);
      return;
    }
  }
  unsetCursor();
}

// --- The mouse ------------------------------------------------------------------

void PictureWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton && tracker_.Tracking()) {
    // As the platform's tracker: the right button gives the tracking up.
    CancelTracking();
    return;
  }
  if (event->button() == Qt::LeftButton) {
    OnLeftButtonDown(ViewPoint(event->position()));
    return;
  }
  View::mousePressEvent(event);
}

void PictureWindow::OnLeftButtonDown(const QPoint& at) {
  if (text_.TextMode()) {
    if (!tracker_.rect.IsEmpty() && tracker_.Begin(at.x(), at.y())) {
      tracking_ = Tracking::Text;
      text_press_ = at;
      return;
    }
    TextClick(at);
    return;
  }
  if (cut_select_) {
    SyncTracker();
    if (tracker_.Begin(at.x(), at.y())) {
      tracking_ = Tracking::CutSelect;
      return;
    }
    // A click that moves nothing drags the selection, wherever it is.
    DragSelection();
    return;
  }
  if (!picture_in_picture_) {
    DragWholePicture();
    return;
  }
  SyncTracker();
  if (tracker_.Begin(at.x(), at.y())) {
    tracking_ = Tracking::Placement;
    return;
  }
  if (placed_) Place();
}

void PictureWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = ViewPoint(event->position());
  KeepCursorInside();
  if (tracker_.Tracking()) {
    const ClientRect before = tracker_.Bounds();
    tracker_.Move(at.x(), at.y());
    if (tracking_ == Tracking::Text) {
      update();  // all the pending text follows, not only what the tracker frames
      return;
    }
    update(ClientArea(before));
    update(ClientArea(tracker_.Bounds()));
    return;
  }
  if (event->buttons() == Qt::NoButton) SetTrackerCursor(at);
  View::mouseMoveEvent(event);
}

void PictureWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && tracker_.Tracking()) {
    const QPoint at = ViewPoint(event->position());
    tracker_.Move(at.x(), at.y());
    EndTracking();
    return;
  }
  View::mouseReleaseEvent(event);
}

void PictureWindow::EndTracking() {
  const Tracking mode = std::exchange(tracking_, Tracking::None);
  const bool changed = tracker_.End();
  if (mode == Tracking::Text) {
    if (!changed) TextClick(text_press_);
    update();
    return;
  }
  if (changed) {
    selection_ = tracker_.rect;
    placed_ = true;
    update();
    return;
  }
  // The press and the release were one click on the tracker. In
  // cut-select mode the button is up again, so there is no drag left to
  // make (as with the platform's tracker, which also gave the click back
  // only at the release); in picture-in-picture mode the click places.
  if (mode == Tracking::Placement && placed_) Place();
  update();
}

void PictureWindow::CancelTracking() {
  tracker_.Cancel();
  tracking_ = Tracking::None;
  update();
}

void PictureWindow::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void PictureWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && tracker_.Tracking()) {
    CancelTracking();
    return;
  }
  if (TextKey(*event)) return;
  View::keyPressEvent(event);
}

// --- Dragging out ---------------------------------------------------------------

void PictureWindow::DragSelection() {
  const ClientRect r = PictureRectOf(selection_, Scale());
  HDIB dib = PictureOf().CreateRectDataSource(r.left, r.top, r.right, r.bottom);
  if (dib != nullptr) Drag(dib, Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
  update();
}

void PictureWindow::DragWholePicture() {
  HDIB dib = PictureOf().CreateDataSource();
  const Qt::DropActions actions = WholePictureDragActions();
  if (dib != nullptr) Drag(dib, actions, actions & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
}

// The drag's result is not looked at: the picture stays as it is.
void PictureWindow::Drag(HDIB dib, Qt::DropActions actions, Qt::DropAction proposed) {
  GlobalHandle owned(dib);
  auto* drag = new QDrag(this);
  drag->setMimeData(NewDibMimeData(dib));
  accepting_drops_ = false;  // this view never takes its own drag
  RunDrag(*drag, actions, proposed);
  drag->deleteLater();
  accepting_drops_ = true;  // the drag is over
}

// --- Dropping in ----------------------------------------------------------------

void PictureWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (CChildFrame* frame = GetParentFrame()) frame->ActivateFrame();
  cut_select_ = false;
  update();
  dragMoveEvent(event);
}

void PictureWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!OffersDib(event->mimeData()) || picture_in_picture_ || !accepting_drops_) {
    event->ignore();
    return;
  }
  AcceptAsMove(event);
}

void PictureWindow::dragLeaveEvent(QDragLeaveEvent* event) {
  cut_select_ = false;
  accepting_drops_ = true;
  update();
  event->accept();
}

void PictureWindow::dropEvent(QDropEvent* event) {
  HDIB dib = picture_in_picture_ || !accepting_drops_ ? nullptr : DibFromMimeData(event->mimeData());
  if (dib == nullptr) {
    event->ignore();
    return;
  }
  {
    GlobalLockGuard<BITMAPINFOHEADER> header(dib);
    const long long height = header->biHeight < 0 ? -static_cast<long long>(header->biHeight) : header->biHeight;
    selection_ = DropRect(selection_.left, selection_.top, header->biWidth,
                          static_cast<int>(std::min<long long>(height, INT_MAX)), shown_width_);
  }
  BeginPlacement(dib);
  placed_ = false;
  UpdatePictureViews();
  AcceptAsMove(event);
  // After the drag has let go of the pointer.
  QTimer::singleShot(0, this, [this] {
    confining_ = picture_in_picture_;
    KeepCursorInside();
  });
}

// --- Placing --------------------------------------------------------------------

void PictureWindow::BeginPlacement(HDIB dib) {
  placement_.reset(dib);
  GlobalLockGuard<BITMAPINFOHEADER> header(dib);
  placement_image_ = korva::ImageFromDib(header.get(), header.size());
  picture_in_picture_ = true;
  SyncTracker();
}

void PictureWindow::Place() {
  selection_ = tracker_.rect;
  const Placement at = PlacementOf(selection_, Scale());
  GlobalHandle dib = std::move(placement_);
  EndPlacement();  // before the fitter may show a message
  GlobalLockGuard<BITMAPINFOHEADER> header(dib.get());
  PictureOf().FitDIB(header.get(), header.size(), 1, at.x, at.y, at.width);
  UpdatePictureViews();
}

void PictureWindow::EndPlacement() {
  placement_.reset();
  placement_image_ = QImage();
  picture_in_picture_ = false;
  confining_ = false;
  update();
}

void PictureWindow::leaveEvent(QEvent* event) {
  KeepCursorInside();
  View::leaveEvent(event);
}

void PictureWindow::KeepCursorInside() {
  if (!confining_ || !picture_in_picture_) {
    confining_ = false;
    return;
  }
  // Only while the operator works in this window: a message box or another
  // program must remain reachable.
  if (!isActiveWindow() || QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget()) return;
  const QRect area(mapToGlobal(QPoint(0, 0)), size());
  const QPoint pos = QCursor::pos();
  const QPoint kept(std::clamp(pos.x(), area.left(), area.right()), std::clamp(pos.y(), area.top(), area.bottom()));
  if (kept != pos) QCursor::setPos(kept);
}

}  // namespace korva::ui
