#include "picture/file_names.h"

namespace korva {

std::string UpperCased(std::string_view path) {
  std::string upper(path);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

bool NamesExtension(std::string_view upperPath, std::string_view extension) {
  const auto at = upperPath.find(extension);
  return at != std::string_view::npos && at > 1;
}

}  // namespace korva
