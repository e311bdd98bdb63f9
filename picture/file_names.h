// How the program recognises picture files by name: the full path is
// upper-cased and an extension counts when its first occurrence lies at a
// position greater than 1, wherever it stands (so "BILD.BMP.JPG" is a BMP).
#pragma once

#include <string>
#include <string_view>

namespace korva {

// ASCII letters only; other bytes (UTF-8 sequences) stay as they are.
std::string UpperCased(std::string_view path);

bool NamesExtension(std::string_view upperPath, std::string_view extension);

}  // namespace korva
