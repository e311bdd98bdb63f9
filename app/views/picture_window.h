// What the picture view and the receive view share as windows: painting the
// frame scaled to the window, the transmission progress bar, printing, and
// the calls the transfer threads make into a window, which are carried over
// to the user-interface thread (nothing paints off it).
#pragma once

#include <string>

#include "app/framework/view.h"
#include "transfer/transfer_view.h"

class CKORVA32Doc;
class CPicture;

namespace korva::ui {

// The client width times this is the display scale (1/340).
inline constexpr float kScalePerPixel = 0.0029411765f;

class PictureWindow : public View {
  Q_OBJECT

 public:
  PictureWindow();

  CKORVA32Doc* GetPictureDocument() const;
  CPicture& PictureOf() const;

  void OnPrint(QPainter& painter, const QRect& page) override;

 protected:
  // The view as the transfer threads know it (the window's other base).
  virtual korva::TransferView& Transfer() = 0;
  float Scale() { return Transfer().displayScale; }

  // The frame is shown over (0, 0, width, height) of the client area.
  void SetShownSize(int width, int height);
  int ShownWidth() const { return shown_width_; }
  int ShownHeight() const { return shown_height_; }

  // The frame, nearest neighbour, the rest of the client area blank; then
  // the progress bar while this picture is sent.
  void PaintPicture(QPainter& painter);

  // The window side of the transfer threads' calls, from any thread.
  void PostUpdate(const QRect& area);
  void PostTitle(const std::string& title);
  void PostActivateFrame(CChildFrame* frame, korva::ShowCommand show);
  // Picture line `line` has been stored: every window of the document
  // repaints the row where it shows that line.
  void PostLineStored(int line);
  void PostProgressMark(int line);

  // A double-click's second press is no press of its own.
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  void RegisterPrinting();

 private:
  // The row where picture line `line` is shown, as the receive thread paints it.
  QRect LineArea(int line);
  // The progress mark whose top is at `top`.
  QRect ProgressMarkArea(int top) const;

  int shown_width_ = 0;
  int shown_height_ = 0;
};

}  // namespace korva::ui
