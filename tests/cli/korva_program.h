// The korva program under test, in the build tree.
#pragma once

#include <string>

namespace korva::test {

inline const std::string kKorva = KORVA_BINARY_DIR "/bin/korva";

}  // namespace korva::test
