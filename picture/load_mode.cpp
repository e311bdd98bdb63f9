#include "picture/load_mode.h"

namespace korva {

int LoadMode = kLoadWhole;

}  // namespace korva
