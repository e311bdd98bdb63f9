// Sizes of the program's frames. A picture window keeps a 4:3 picture area:
// its frame is 12 pixels wider and 24 pixels taller than 4:3 of its width
// would give, and dragging an edge keeps it so.
#pragma once

namespace korva::ui {

// A window rectangle in screen pixels; right and bottom lie just outside.
struct FrameRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const FrameRect&) const = default;
};

enum class DragEdge { None, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// The frame while `edge` is dragged: the side that follows the drag is set
// so that width : (height - 24) stays 4 : 3.
FrameRect KeepPictureAspect(DragEdge edge, FrameRect r);

struct FrameSize {
  int width = 0, height = 0;
};

// A new child frame for the window width "Fenster".
FrameSize ChildFrameSize(int windowWidth);
// The main frame's restored size.
FrameSize MainFrameSize(int windowWidth);

inline constexpr int kFrameExtraWidth = 12;   // left and right border
inline constexpr int kChildExtraHeight = 24;
inline constexpr int kMainExtraHeight = 22;

}  // namespace korva::ui
