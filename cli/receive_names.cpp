#include "cli/receive_names.h"

#include "archive/picture_archive.h"

namespace korva::cli {

namespace {

// Whether a file of the directory has the name with or without a sender.
bool InUse(const std::filesystem::path& dir, const std::string& name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const std::string stem = entry.path().stem().string();
    if (stem == name || stem.starts_with(name + "_")) return true;
  }
  return false;
}

}  // namespace

std::string WindowNames::Next() {
  for (;;) {
    const std::string name = "Receive_" + std::to_string(++number_);
    if (!InUse(dir_, name)) return name;
  }
}

std::string WindowNames::File(const std::string& name, const std::string& sender) const {
  const std::string part = CallSignInFileName(sender);
  return (dir_ / (name + (part.empty() ? "" : "_" + part) + ".bmp")).string();
}

}  // namespace korva::cli
