// What the picture view and the receive view share as windows: the frame
// shown scaled to the client width, scrolled when the window is shorter
// than the frame; the editing both offer alike (clipboard, selection, drag
// and drop, picture-in-picture); the transmission progress bar; printing;
// and the calls the transfer threads make into a window, which are carried
// over to the user-interface thread (nothing paints off it).
//
// Positions inside the view are view coordinates: client coordinates with
// the scrolling taken off, so that the frame always lies at (0, 0).
#pragma once

#include <QImage>

#include <string>

#include "app/framework/caret.h"
#include "app/framework/view.h"
#include "app/views/rect_tracker.h"
#include "picture/text/client_rect.h"
#include "picture/text/text_labelling.h"
#include "platform/global_memory.h"
#include "transfer/transfer_view.h"

class CKORVA32Doc;
class CPicture;
class QScrollBar;

namespace korva::ui {

// The client width times this is the display scale (1/340).
inline constexpr float kScalePerPixel = 0.0029411765f;

class PictureWindow : public View, private korva::TextHost {
  Q_OBJECT

 public:
  PictureWindow();

  CKORVA32Doc* GetPictureDocument() const;
  CPicture& PictureOf() const;

  void OnPrint(QPainter& painter, const QRect& page) override;

  // The editing state.
  bool CutSelectMode() const { return cut_select_; }
  bool PictureInPictureMode() const { return picture_in_picture_; }
  const ClientRect& Selection() const { return selection_; }
  const RectTracker& Tracker() const { return tracker_; }
  bool AcceptingDrops() const { return accepting_drops_; }
  const korva::TextLabelling& Text() const { return text_; }
  // How far the view is scrolled down, and the view point of a client point.
  int ScrollPosition() const { return scroll_; }
  QPoint ViewPoint(const QPointF& client) const;

 protected:
  // The view as the transfer threads know it (the window's other base).
  virtual korva::TransferView& Transfer() = 0;
  virtual const korva::TransferView& Transfer() const = 0;
  float Scale() const { return Transfer().displayScale; }

  // --- Size ----------------------------------------------------------------
  // Lays the client area out for the window's size: the client width (less
  // the scroll bar when the frame is taller than the window), the display
  // scale, the frame's shown size and the scroll range. `first` on the
  // first showing.
  void Layout(bool first);
  // The height the frame is shown at for a client width.
  virtual int FrameHeightFor(int clientWidth, float scale, bool first) const = 0;
  // After Layout: the view keeps what it must of the new client width.
  virtual void Measured(int clientWidth) = 0;
  int ShownWidth() const { return shown_width_; }
  int ShownHeight() const { return shown_height_; }
  void ScrollToTop();

  // --- The receive window's differences -----------------------------------
  virtual bool ScrollRefused() const;
  // What a drag of the whole picture offers.
  virtual Qt::DropActions WholePictureDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

  // --- Text labelling --------------------------------------------------------
  // Text mode takes the left button first: a press on the tracker, which
  // frames the pending text, drags it (the text follows at the next paint);
  // any other click commits and begins new text there.
  korva::TextLabelling& Labelling() { return text_; }
  // The TX command's stamp: the call sign is written into the picture at once.
  void StampCallSignForTransmission() {
    text_.StampCallSign();
    text_.EndTextEntry();
  }
  // The tracker's cursor also in text mode (the receive window).
  virtual bool TrackerCursorInTextMode() const { return false; }
  // Backspace in text mode takes the call-sign stamp back (the picture view).
  virtual bool BackspaceUnstamps() const { return true; }

  // --- The transfer threads' calls, from any thread -----------------------
  void PostUpdate(const QRect& area);
  void PostTitle(const std::string& title);
  void PostActivateFrame(CChildFrame* frame, korva::ShowCommand show);
  // Picture line `line` has been stored: every window of the document
  // repaints the row where it shows that line.
  void PostLineStored(int line);
  void PostProgressMark(int line);

  void UpdatePictureViews();

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  // A double-click's second press is no press of its own.
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Commands 57637, 57634, 57635, 32787.
  void RegisterEditing();
  // Commands 32788, 32843, 32851.
  void RegisterText();
  void OnPaste();
  void OnCopy();
  void OnCutSelect();
  void OnPictureInPicture();

  // The left button: text mode, cut-select, normal, picture-in-picture, in this order.
  void OnLeftButtonDown(const QPoint& at);
  void EndTracking();
  void CancelTracking();
  void DragSelection();
  void DragWholePicture();
  void Drag(HDIB dib, Qt::DropActions actions, Qt::DropAction proposed);
  // Takes `dib` as the picture to be placed.
  void BeginPlacement(HDIB dib);
  void Place();
  void EndPlacement();
  // The tracker as the modes show it: the selection, kept at the placed
  // picture's aspect in picture-in-picture mode.
  void SyncTracker();
  void SetTrackerCursor(const QPoint& at);
  // While a dropped picture waits to be placed the mouse stays in the view.
  void KeepCursorInside();

  // What the text labelling asks of the view (positions are view
  // coordinates).
  float DisplayScale() const override;
  CPicture& TextPicture() override { return PictureOf(); }
  void CreateCaret(int height) override { caret_.Create(height); }
  void SetCaretPos(int x, int y) override;
  void PlaceCaret();
  void ShowCaret() override { caret_.Show(); }
  void HideCaret() override { caret_.Hide(); }
  void Invalidate(const ClientRect& area) override { update(ClientArea(area)); }
  void InvalidateAll() override { update(); }
  ClientRect TrackerRect() const override { return tracker_.rect; }
  void SetTrackerRect(const ClientRect& rect) override;
  // A click in text mode that is no drag of the tracker.
  void TextClick(const QPoint& at);
  // A key in text mode: true when it typed something.
  bool TextKey(const QKeyEvent& event);
  void PaintPendingText(QPainter& painter);

  void OnScrolled(int value);
  QRect ClientArea(const ClientRect& r) const;
  // The row where picture line `line` is shown, as the receive thread paints it.
  QRect LineArea(int line) const;
  // The progress mark whose top is at `top`.
  QRect ProgressMarkArea(int top) const;
  void PaintFrame(QPainter& painter);
  void PaintProgress(QPainter& painter);

  int shown_width_ = 0;
  int shown_height_ = 0;
  QScrollBar* scroll_bar_;
  int scroll_ = 0;
  bool scrolling_programmatically_ = false;

  bool cut_select_ = false;
  bool picture_in_picture_ = false;
  bool placed_ = false;
  bool accepting_drops_ = true;
  bool confining_ = false;
  ClientRect selection_{10, 10, 180, 138};
  RectTracker tracker_;
  enum class Tracking { None, Text, CutSelect, Placement } tracking_ = Tracking::None;
  QPoint text_press_;  // where a press on the pending text's tracker began
  GlobalHandle placement_;  // the DIB being placed
  QImage placement_image_;  // and its picture, for painting
  Caret caret_{this};       // shown in client coordinates, at caret_at_ less the scrolling
  QPoint caret_at_;
  korva::TextLabelling text_;
};

}  // namespace korva::ui
