/*
 * Maps a view's client pixels to frame picture coordinates by dividing by a float scale, sizes a
 * dropped DIB against the view's width, and fits a rectangle's height to a picture's aspect. Every
 * int result passes through Clamped or Truncated, so it stays within ±kLimit.
 */
#include "picture/view_geometry.h"

#include <algorithm>
#include <climits>

#include "picture/frame.h"

namespace korva {

namespace {

// Results of absurd sizes (a DIB from another program may claim any) or of
// a scale of 0 (a view not measured yet) stay inside int.
constexpr long long kLimit = INT_MAX / 2;
int Clamped(long long v) { return static_cast<int>(std::clamp(v, -kLimit, kLimit)); }
int Truncated(float v) {
  // NaN, as from 0 / 0 with a zero scale, becomes 0; an infinite quotient such as 100 / 0 clamps
  // to kLimit.
  if (v != v) return 0;
  return static_cast<int>(std::clamp(v, -static_cast<float>(kLimit), static_cast<float>(kLimit)));
}

int DividedBy(int side, float scale) { return Truncated(static_cast<float>(side) / scale); }

}  // namespace

ClientRect PictureRectOf(const ClientRect& client, float scale) {
  return {DividedBy(client.left, scale), DividedBy(client.top, scale), DividedBy(client.right, scale),
          DividedBy(client.bottom, scale)};
}

Placement PlacementOf(const ClientRect& selection, float scale) {
  const float left = static_cast<float>(selection.left) / scale;
  const float right = static_cast<float>(selection.right) / scale;
  // Example: left 1, right 4, s 2 gives trunc(2.0 - 0.5) = 1, where trunc(2.0) - trunc(0.5) would
  // give 2.
  return {DividedBy(selection.left, scale), DividedBy(selection.top, scale),
          Truncated(right - left)};
}

ClientRect DropRect(int left, int top, int width, int height, int clientWidth) {
  const long long per = width == kFrameWidth ? 2 * kFrameWidth : kFrameWidth;
  return {left, top, Clamped(left + static_cast<long long>(width) * clientWidth / per),
          Clamped(top + static_cast<long long>(height) * clientWidth / per)};
}

int AspectBottom(const ClientRect& rect, int width, int height) {
  if (width <= 0) return rect.bottom;
  // Example: a rect 200 wide and a 100 x 50 picture give bottom = top + 200 * 50 / 100 = top +
  // 100.
  return Clamped(rect.top + static_cast<long long>(rect.right - rect.left) * height / width);
}

}  // namespace korva
