// The arithmetic of a picture view's editing: its client coordinates against
// the frame's picture coordinates at display scale s (client width x
// 0.0029411765), the size a dropped picture opens at, and the aspect of a
// picture being placed. The single-precision divisions and truncations
// decide single pixels, so they stay as they are.
#pragma once

#include "picture/text/client_rect.h"

namespace korva {

// Each side divided by s and truncated: the picture rectangle of a selection.
ClientRect PictureRectOf(const ClientRect& client, float scale);

// Where a placement of `selection` goes into the frame: x = trunc(left / s),
// y = trunc(top / s) and width = trunc(right / s - left / s), the two
// quotients subtracted before the truncation.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  bool operator==(const Placement&) const = default;
};
Placement PlacementOf(const ClientRect& selection, float scale);

// The rectangle a dropped DIB of `width` x `height` pixels opens with its
// top-left corner at (left, top) in a view `clientWidth` pixels wide: a
// frame-wide DIB (340 pixels) at half size, any other one pixel for pixel
// of the frame.
ClientRect DropRect(int left, int top, int width, int height, int clientWidth);

// The bottom that gives `rect` the aspect of a `width` x `height` picture.
int AspectBottom(const ClientRect& rect, int width, int height);

}  // namespace korva
