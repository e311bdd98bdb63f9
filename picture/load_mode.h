// How an import fills the frame: 1 whole picture in 4:3 with grey bars,
// 2 cropped to 4:3, 3 stretched to 340 x 256. Any other value makes imports
// draw nothing. Kept in the profile as "Convert" (section "Start").
#pragma once

namespace korva {

inline constexpr int kLoadWhole = 1;
inline constexpr int kLoadCrop = 2;
inline constexpr int kLoadStretch = 3;

// Read by every import and paste; set by the load-mode commands, the
// settings and the command line. User-interface thread only.
extern int LoadMode;

// Whether the fitter counts a picture of this size as wide: in the whole
// mode it then fills the width with bars above and below, in the crop mode
// it is cut at the sides. An exact 4:3 picture counts as tall.
bool FitsAsWide(long long width, long long height);

}  // namespace korva
