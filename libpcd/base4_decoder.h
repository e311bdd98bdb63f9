// Turns the 384 x 256 picture of an open image pack into 24-bit DIB rows.
#pragma once

#include <cstdio>

#include "platform/types.h"

namespace korva::pcd {

// Reads the picture one row pair at a time and writes it into `bits` (the
// DIB's pixel rows, bottom-up, DibStride(code) bytes each), placed by the
// orientation code 0 to 3. A failed seek or read shows the read-error message
// and gives false; the rows written so far stay.
bool DecodeBase4(std::FILE* file, int orientation_code, BYTE* bits);

}  // namespace korva::pcd
