// The names of received pictures: "Receive_" and a running number, as the
// program names its receive windows, passing over numbers whose file exists.
#pragma once

#include <filesystem>
#include <string>

namespace korva::cli {

class WindowNames {
 public:
  explicit WindowNames(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::string Next() {
    for (;;) {
      const std::string name = "Receive_" + std::to_string(++number_);
      if (!std::filesystem::exists(File(name))) return name;
    }
  }
  std::string File(const std::string& name) const { return (dir_ / (name + ".bmp")).string(); }

 private:
  std::filesystem::path dir_;
  int number_ = 0;
};

}  // namespace korva::cli
