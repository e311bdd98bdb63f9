#include "app/views/picture_window.h"

#include <QImage>
#include <QMdiArea>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

#include "app/framework/document.h"
#include "app/shell/child_frame.h"
#include "app/shell/command_ids.h"
#include "app/shell/korva32_app.h"
#include "app/shell/main_frame.h"
#include "app/views/korva32_doc.h"
#include "app/views/picture_printing.h"
#include "converter/process_values.h"
#include "picture/frame.h"
#include "picture/picture.h"
#include "picture/view_geometry.h"

namespace korva::ui {

namespace {

constexpr int kProgressWidth = 10;
constexpr int kProgressMarkHeight = 3;
constexpr int kProgressFrom = 10;  // the bar shows from this line on
// A frame up to this much taller than the window shows no scroll bar.
constexpr int kScrollSlack = 4;
constexpr int kWheelLines = 3;
constexpr int kLinePixels = 16;

// The frame drawn into `target`; row 0 of the frame is the bottom line.
void DrawFrame(QPainter& painter, CPicture& picture, const QRect& target) {
  const auto lock = picture.LockFrame();
  const QImage frame(picture.Pixels(), kFrameWidth, kFrameHeight, kFrameRowBytes, QImage::Format_BGR888);
  painter.save();
  painter.translate(target.left(), target.top() + target.height());
  painter.scale(1, -1);
  painter.drawImage(QRect(0, 0, target.width(), target.height()), frame);
  painter.restore();
}

}  // namespace

PictureWindow::PictureWindow()
    : scroll_bar_(new QScrollBar(Qt::Vertical, this)), text_(*this, TheApp()->settings) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setAcceptDrops(true);
  scroll_bar_->hide();
  scroll_bar_->setSingleStep(kLinePixels);
  connect(scroll_bar_, &QScrollBar::valueChanged, this, &PictureWindow::OnScrolled);
  tracker_.adjust = [this](ClientRect& rect, RectTracker::Hit) {
    if (tracking_ == Tracking::Placement && !placement_image_.isNull()) {
      rect.bottom = AspectBottom(rect, placement_image_.width(), placement_image_.height());
    }
  };
  RegisterEditing();
  RegisterText();
  On(cmd::kFilePrint, [this] { PrintView(*this); });
  On(cmd::kFilePrintPreview, [this] { PreviewView(*this); });
}

CKORVA32Doc* PictureWindow::GetPictureDocument() const { return static_cast<CKORVA32Doc*>(GetDocument()); }

CPicture& PictureWindow::PictureOf() const { return GetPictureDocument()->Picture(); }

QPoint PictureWindow::ViewPoint(const QPointF& client) const {
  return {static_cast<int>(client.x()), static_cast<int>(client.y()) + scroll_};
}

QRect PictureWindow::ClientArea(const ClientRect& r) const {
  return {r.left, r.top - scroll_, r.right - r.left, r.bottom - r.top};
}

// --- Size and scrolling -----------------------------------------------------

void PictureWindow::Layout(bool first) {
  const int full = width();
  const int bar = scroll_bar_->sizeHint().width();
  int client = full;
  float scale = static_cast<float>(client) * kScalePerPixel;
  int shown = FrameHeightFor(client, scale, first);
  const bool scrolls = shown - kScrollSlack > height() && full > bar;
  if (scrolls) {
    client = full - bar;
    scale = static_cast<float>(client) * kScalePerPixel;
    shown = FrameHeightFor(client, scale, first);
  }
  Transfer().displayScale = scale;
  shown_width_ = client;
  shown_height_ = shown;
  scrolling_programmatically_ = true;
  scroll_bar_->setGeometry(client, 0, bar, height());
  scroll_bar_->setRange(0, scrolls ? std::max(0, shown - height()) : 0);
  scroll_bar_->setPageStep(std::max(1, height()));
  scroll_bar_->setVisible(scrolls);
  scroll_ = scroll_bar_->value();
  scrolling_programmatically_ = false;
  PlaceCaret();
  Measured(client);
}

void PictureWindow::resizeEvent(QResizeEvent* event) {
  View::resizeEvent(event);
  if (GetDocument() != nullptr) Layout(false);
}

bool PictureWindow::ScrollRefused() const { return korva::SendRunning == 1; }

void PictureWindow::OnScrolled(int value) {
  if (!scrolling_programmatically_ && ScrollRefused()) {
    scrolling_programmatically_ = true;
    scroll_bar_->setValue(scroll_);
    scrolling_programmatically_ = false;
    return;
  }
  scroll_ = value;
  PlaceCaret();
  update();
}

void PictureWindow::ScrollToTop() {
  scrolling_programmatically_ = true;
  scroll_bar_->setValue(0);
  scrolling_programmatically_ = false;
  scroll_ = 0;
  PlaceCaret();
  update();
}

void PictureWindow::wheelEvent(QWheelEvent* event) {
  const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
  if (steps == 0 || !scroll_bar_->isVisible()) {
    event->ignore();
    return;
  }
  scroll_bar_->setValue(scroll_bar_->value() - steps * kWheelLines * scroll_bar_->singleStep());
  event->accept();
}

// --- Painting -----------------------------------------------------------------

void PictureWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Base));
  painter.translate(0, -scroll_);
  PaintFrame(painter);
  PaintPendingText(painter);
  SyncTracker();
  if (text_.TextMode() ? !tracker_.rect.IsEmpty() : cut_select_ || picture_in_picture_) tracker_.Draw(painter);
  if (picture_in_picture_ && !placement_image_.isNull()) {
    painter.drawImage(QRect(tracker_.rect.left, tracker_.rect.top, tracker_.rect.right - tracker_.rect.left,
                            tracker_.rect.bottom - tracker_.rect.top),
                      placement_image_);
  }
  PaintProgress(painter);
  painter.resetTransform();
  caret_.Paint(painter);
}

void PictureWindow::PaintFrame(QPainter& painter) {
  CPicture& picture = PictureOf();
  if (picture.Header() == nullptr || shown_width_ <= 0 || shown_height_ <= 0) return;
  DrawFrame(painter, picture, QRect(0, 0, shown_width_, shown_height_));
}

// While this picture is sent: the bar down to the line being sent, and that
// line's mark just below it (the thread asks for the mark's area to be
// painted, so the mark is what shows the progress line by line).
void PictureWindow::PaintProgress(QPainter& painter) {
  const int line = korva::TxLine;
  if (line <= 0 || PictureOf().busy != 1 || korva::SendRunning != 1) return;
  const QColor workspace = palette().color(QPalette::Dark);
  const float scale = Scale();
  if (line > kProgressFrom) {
    painter.fillRect(QRect(0, 0, kProgressWidth, static_cast<int>(static_cast<float>(line) * scale)), workspace);
  }
  painter.fillRect(ProgressMarkArea(static_cast<int>(static_cast<float>(line) * scale)), workspace);
}

// --- The transfer threads' calls ---------------------------------------------

void PictureWindow::PostUpdate(const QRect& area) {
  QMetaObject::invokeMethod(this, [this, area] { update(area.translated(0, -scroll_)); }, Qt::QueuedConnection);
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

QRect PictureWindow::LineArea(int line) const {
  const int y = line == 0 ? 0 : static_cast<int>(Scale() * static_cast<float>(line) - 1.0f);
  return {0, y - scroll_, shown_width_, shown_height_ / kFrameWidth + 3};
}

QRect PictureWindow::ProgressMarkArea(int top) const { return {0, top, kProgressWidth, kProgressMarkHeight}; }

void PictureWindow::UpdatePictureViews() {
  if (Document* document = GetDocument()) document->UpdateAllViews(nullptr);
}

// --- Printing -----------------------------------------------------------------

void PictureWindow::OnPrint(QPainter& painter, const QRect& page) {
  int width = page.width();
  int height = width * kFrameHeight / kFrameWidth;
  if (height > page.height()) {
    height = page.height();
    width = height * kFrameWidth / kFrameHeight;
  }
  DrawFrame(painter, PictureOf(), QRect(page.left(), page.top(), width, height));
}

}  // namespace korva::ui
