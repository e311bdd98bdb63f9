// The names of received pictures: "Receive_" and a running number, as the
// program names its receive windows, passing over numbers a file of the
// directory uses. A picture whose sender is known has its call sign in the
// file's name too: "Receive_3_DL1ABC-P.bmp".
#pragma once

#include <filesystem>
#include <string>

namespace korva::cli {

class WindowNames {
 public:
  explicit WindowNames(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::string Next();
  // The picture's BMP file; its PNG has the same name with ".png".
  std::string File(const std::string& name, const std::string& sender = "") const;

 private:
  std::filesystem::path dir_;
  int number_ = 0;
};

}  // namespace korva::cli
