#include "app/shell/child_frame.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QApplication>
#include <QProxyStyle>

#include "app/framework/document.h"
#include "app/framework/view.h"

using korva::ui::DragEdge;

namespace {

// Borders of 6 pixels on each side, as the frame sizes count them (12 in
// all), and a caption that makes the rest of the 24 extra pixels up, so that
// a frame of the computed size shows the picture area at 4:3.
class ChildFrameStyle : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_MdiSubWindowFrameWidth) return kBorder;
    if (metric == PM_TitleBarHeight) return kCaption;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  static constexpr int kBorder = korva::ui::kFrameExtraWidth / 2;
  static constexpr int kCaption = 27;
};

QStyle* FrameStyle() {
  static ChildFrameStyle* style = [] {
    auto* s = new ChildFrameStyle;
    s->setParent(qApp);
    return s;
  }();
  return style;
}

}  // namespace

CChildFrame::CChildFrame(korva::ui::View* view, int windowWidth) : view_(view) {
  view->frame_ = this;
  setAttribute(Qt::WA_DeleteOnClose);
  setStyle(FrameStyle());
  setWidget(view);
  const korva::ui::FrameSize size = korva::ui::ChildFrameSize(windowWidth);
  resize(size.width, size.height);
}

CChildFrame::~CChildFrame() {
  if (view_ == nullptr) return;
  view_->OnDestroyFrame();
  view_->frame_ = nullptr;
}

void CChildFrame::ShowTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

void CChildFrame::ActivateFrame() {
  if (isMinimized()) showNormal();
  show();
  if (QMdiArea* area = mdiArea()) area->setActiveSubWindow(this);
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  korva::ui::Document* document = view_ ? view_->GetDocument() : nullptr;
  if (document != nullptr && !document->CanCloseFrame(this)) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
}

DragEdge CChildFrame::EdgeAt(const QPoint& pos) const {
  const int border = ChildFrameStyle::kBorder;
  const int corner = ChildFrameStyle::kCaption - border;
  const bool left = pos.x() < border, right = pos.x() >= width() - border;
  const bool top = pos.y() < border, bottom = pos.y() >= height() - border;
  const bool nearTop = pos.y() < corner, nearBottom = pos.y() >= height() - corner;
  const bool nearLeft = pos.x() < corner, nearRight = pos.x() >= width() - corner;
  if ((left && nearTop) || (top && nearLeft)) return DragEdge::TopLeft;
  if ((right && nearTop) || (top && nearRight)) return DragEdge::TopRight;
  if ((left && nearBottom) || (bottom && nearLeft)) return DragEdge::BottomLeft;
  if ((right && nearBottom) || (bottom && nearRight)) return DragEdge::BottomRight;
  if (left) return DragEdge::Left;
  if (right) return DragEdge::Right;
  if (top) return DragEdge::Top;
  if (bottom) return DragEdge::Bottom;
  return DragEdge::None;
}

void CChildFrame::mousePressEvent(QMouseEvent* event) {
  dragging_ = event->button() == Qt::LeftButton && !isMaximized() ? EdgeAt(event->position().toPoint())
                                                                     : DragEdge::None;
  QMdiSubWindow::mousePressEvent(event);
}

void CChildFrame::mouseMoveEvent(QMouseEvent* event) {
  QMdiSubWindow::mouseMoveEvent(event);
  if (dragging_ == DragEdge::None || !(event->buttons() & Qt::LeftButton)) return;
  const QRect g = geometry();
  const korva::ui::FrameRect r =
      korva::ui::KeepPictureAspect(dragging_, {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
  const QRect kept(r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (kept != g && kept.width() > 0 && kept.height() > 0) setGeometry(kept);
}

void CChildFrame::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = DragEdge::None;
  QMdiSubWindow::mouseReleaseEvent(event);
}
