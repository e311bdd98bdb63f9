#include "app/shell/frame_sizing.h"

namespace korva::ui {

FrameRect KeepPictureAspect(DragEdge edge, FrameRect r) {
  switch (edge) {
    case DragEdge::Top:
    case DragEdge::TopRight:
    case DragEdge::Bottom:
      r.right = r.left + ((r.bottom - r.top) * 4 - 4 * kChildExtraHeight) / 3;
      break;
    case DragEdge::TopLeft:
      r.left = r.right + ((r.top - r.bottom) * 4 + 4 * kChildExtraHeight) / 3;
      break;
    case DragEdge::Left:
    case DragEdge::Right:
    case DragEdge::BottomLeft:
    case DragEdge::BottomRight:
      r.bottom = r.top + ((r.right - r.left) * 3) / 4 + kChildExtraHeight;
      break;
    case DragEdge::None:
      break;
  }
  return r;
}

FrameSize ChildFrameSize(int windowWidth) {
  const int width = windowWidth + kFrameExtraWidth;
  return {width, (width * 3) / 4 + kChildExtraHeight};
}

FrameSize MainFrameSize(int windowWidth) {
  const int width = windowWidth + kFrameExtraWidth;
  return {width, (width * 3) / 4 + kMainExtraHeight};
}

}  // namespace korva::ui
