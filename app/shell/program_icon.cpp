#include "app/shell/program_icon.h"

#include <string>

#include "app/core/data_files.h"

namespace korva::ui {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const std::string path =
        FindIconFile(std::to_string(size) + "x" + std::to_string(size) + "/apps/korva32.png");
    if (!path.empty()) icon.addFile(QString::fromStdString(path), QSize(size, size));
  }
  return icon;
}

}  // namespace korva::ui
