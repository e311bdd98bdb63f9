// The options ConvertJPGSetup stored, for the decoder.
#pragma once

namespace korva_jpg {

int CurrentOptions();

}  // namespace korva_jpg
