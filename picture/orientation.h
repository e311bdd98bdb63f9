// Pictures turned the way they are meant to be seen. Cameras store a photo
// as the sensor read it and record how to turn it (EXIF, TIFF): 1 as
// stored, 2 mirrored, 3 turned half round, 4 upside down mirrored, 5 to 8
// the same after swapping rows and columns (6: turn 90 degrees clockwise,
// 8: counter-clockwise).
#pragma once

#include "platform/types.h"

namespace korva {

// Whether the picture's width and height trade places when it is turned.
bool SwapsSides(int orientation);

// Takes the DIB and returns it turned by `orientation`: the same DIB for 1
// and for values outside 1 to 8, otherwise a new bottom-up 24-bit DIB (other
// bit counts are widened first) and the given one is freed. Null when the
// DIB cannot be widened or memory runs out.
HDIB TurnUpright(HDIB dib, int orientation);

}  // namespace korva
