// A rectangle in a view's client coordinates: left and top inside, right and
// bottom just outside.
#pragma once

namespace korva {

struct ClientRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool IsEmpty() const { return right <= left || bottom <= top; }
  ClientRect Inflated(int by) const { return {left - by, top - by, right + by, bottom + by}; }
  bool operator==(const ClientRect&) const = default;
};

// A length or coordinate in picture pixels as client pixels at display scale
// `scale`, truncated.
inline int ClientPixels(int v, float scale) { return static_cast<int>(static_cast<float>(v) * scale); }

}  // namespace korva
