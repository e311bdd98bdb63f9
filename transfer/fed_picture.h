// A picture that comes row by row through the converter's status channel
// (converter/picture_feed.h), as the receive thread takes it: kept at the
// size it was sent in, and stretched smoothly into frame rows, each as soon
// as the rows it is made of have come.
#pragma once

#include <span>

#include "platform/types.h"
#include "sstv/image.h"

namespace korva {

class FedPicture {
 public:
  // Whether a picture of that mode may have that size (its own).
  static bool Fits(int mode, int width, int height);
  // False (and nothing in progress) unless it fits.
  bool Start(int mode, int width, int height);
  void Reset();
  bool active() const { return mode_ >= 0; }
  int mode() const { return mode_; }
  // Takes rows; rows that do not fit the picture are left out.
  void Put(int first, int count, int width, std::span<const BYTE> bgr);
  // The next frame row (top first, blue-green-red) once the rows it is made
  // of have come; false until then, and after the last.
  bool NextFrameRow(BYTE* row);
  // The picture as far as it has come; rows still missing are the frame's
  // fill colour.
  const sstv::Image& Picture() const { return picture_; }

 private:
  int mode_ = -1;
  sstv::Image picture_;
  int arrived_ = 0;  // rows down to here have come
  int next_row_ = 0; // of the frame
};

}  // namespace korva
