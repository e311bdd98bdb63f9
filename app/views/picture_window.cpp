#include "app/views/picture_window.h"

#include <QImage>
#include <QMdiArea>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>

#include "app/framework/document.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/views/korva32_doc.h"
#include "app/shell/main_frame.h"
#include "app/views/picture_printing.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/picture.h"

namespace korva::ui {

namespace {

// The application-workspace colour of the progress bar.
const QColor kWorkspace(128, 128, 128);
constexpr int kProgressWidth = 10;
constexpr int kProgressMarkHeight = 3;
constexpr int kProgressFrom = 10;  // the bar shows from this line on

}  // namespace

PictureWindow::PictureWindow() { setFocusPolicy(Qt::StrongFocus); }

CKORVA32Doc* PictureWindow::GetPictureDocument() const { return static_cast<CKORVA32Doc*>(GetDocument()); }

CPicture& PictureWindow::PictureOf() const { return GetPictureDocument()->Picture(); }

void PictureWindow::SetShownSize(int width, int height) {
  shown_width_ = width;
  shown_height_ = height;
}

void PictureWindow::PaintPicture(QPainter& painter) {
  CPicture& picture = PictureOf();
  const int width = shown_width_, height = shown_height_;
  const float scale = Scale();
  painter.fillRect(rect(), palette().color(QPalette::Base));
  if (picture.Header() != nullptr && width > 0 && height > 0) {
    const auto lock = picture.LockFrame();
    const QImage frame(picture.Pixels(), kFrameWidth, kFrameHeight, kFrameRowBytes, QImage::Format_BGR888);
    painter.save();
    // Row 0 of the frame is the bottom line.
    painter.translate(0, height);
    painter.scale(1, -1);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, width, height), frame);
    painter.restore();
  }
  // While this picture is sent: the bar down to the line being sent, and
  // that line's mark just below it (the thread asks for the mark's area to
  // be painted, so the mark is what shows the progress line by line).
  const int line = korva::TxLine;
  if (line > 0 && picture.busy == 1 && korva::SendRunning == 1) {
    if (line > kProgressFrom) {
      painter.fillRect(QRect(0, 0, kProgressWidth, static_cast<int>(static_cast<float>(line) * scale)), kWorkspace);
    }
    painter.fillRect(ProgressMarkArea(static_cast<int>(static_cast<float>(line) * scale)), kWorkspace);
  }
}

void PictureWindow::PostUpdate(const QRect& area) {
  QMetaObject::invokeMethod(this, [this, area] { update(area); }, Qt::QueuedConnection);
}

void PictureWindow::PostTitle(const std::string& title) {
  QMetaObject::invokeMethod(
      this,
      [this, title] {
        if (Document* document = GetDocument()) document->SetTitle(title);
      },
      Qt::QueuedConnection);
}

void PictureWindow::PostActivateFrame(CChildFrame* frame, korva::ShowCommand) {
  QMetaObject::invokeMethod(
      this,
      [this, frame] {
        // The frame may have gone since the thread asked.
        auto* main = qobject_cast<CMainFrame*>(window());
        if (main == nullptr || frame == nullptr) return;
        for (QMdiSubWindow* window : main->MdiArea()->subWindowList()) {
          if (window == frame) frame->ActivateFrame();
        }
      },
      Qt::QueuedConnection);
}

void PictureWindow::PostLineStored(int line) {
  QMetaObject::invokeMethod(
      this,
      [this, line] {
        Document* document = GetDocument();
        if (document == nullptr) return;
        for (View* view : document->Views()) {
          if (auto* window = dynamic_cast<PictureWindow*>(view)) window->update(window->LineArea(line));
        }
      },
      Qt::QueuedConnection);
}

void PictureWindow::PostProgressMark(int line) { PostUpdate(ProgressMarkArea(Transfer().ProgressMarkTop(line))); }

QRect PictureWindow::LineArea(int line) {
  const int y = line == 0 ? 0 : static_cast<int>(Scale() * static_cast<float>(line) - 1.0f);
  return {0, y, shown_width_, shown_height_ / kFrameWidth + 3};
}

QRect PictureWindow::ProgressMarkArea(int top) const {
  return {0, top, kProgressWidth, kProgressMarkHeight};
}

void PictureWindow::OnPrint(QPainter& painter, const QRect& page) {
  CPicture& picture = PictureOf();
  int width = page.width();
  int height = width * kFrameHeight / kFrameWidth;
  if (height > page.height()) {
    height = page.height();
    width = height * kFrameWidth / kFrameHeight;
  }
  const auto lock = picture.LockFrame();
  const QImage frame(picture.Pixels(), kFrameWidth, kFrameHeight, kFrameRowBytes, QImage::Format_BGR888);
  painter.save();
  painter.translate(page.left(), page.top() + height);
  painter.scale(1, -1);
  painter.drawImage(QRect(0, 0, width, height), frame);
  painter.restore();
}

void PictureWindow::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void PictureWindow::RegisterPrinting() {
  On(korva::cmd::kFilePrint, [this] { PrintView(*this); });
  On(korva::cmd::kFilePrintPreview, [this] { PreviewView(*this); });
}

}  // namespace korva::ui
