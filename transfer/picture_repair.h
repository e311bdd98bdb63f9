// Repairs of a picture being received when interference (QRM) hid its start
// signal: bring back the lines in the order they arrived, and turn the
// picture so that its true first line comes to the top. Both move RxLine
// with the picture, so reception goes on in the right place.
#pragma once

class CPicture;

namespace korva {

// Copies the rolling frame (the last 256 received lines in arrival order)
// over the frame and sets RxLine to the rolling line, so that the newest
// line sits just above the line reception writes next. False, with nothing
// changed, when no reception keeps a rolling frame for the picture.
bool RepairFromRollingFrame(CPicture& picture);

// The picture line shown at client y: y / display scale, truncated, limited
// to 0..255 (below the picture: 255).
int PictureLineAt(int y, float displayScale);

// Picture line k becomes the bottom line and line k + 1 the top line, the
// lines in between keeping their order; RxLine moves with its line. Line 255
// leaves everything as it is.
void RotatePicture(CPicture& picture, int k);

}  // namespace korva
