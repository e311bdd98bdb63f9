// korva frame IN OUT.bmp [--fit whole|crop|stretch]
#include "cli/commands.h"
#include "picture/import.h"
#include "picture/load_mode.h"
#include "picture/picture.h"
#include "picture/save.h"

namespace korva::cli {

namespace {

int LoadModeNamed(const std::string& name) {
  if (name == "whole") return kLoadWhole;
  if (name == "crop") return kLoadCrop;
  if (name == "stretch") return kLoadStretch;
  throw UsageError("--fit must be whole, crop or stretch, not \"" + name + "\"");
}

}  // namespace

int RunFrame(Arguments& arguments) {
  const int mode = LoadModeNamed(arguments.TakeValue("fit").value_or("whole"));
  const auto paths = arguments.TakePositionals(2);
  LoadMode = mode;
  CPicture picture;
  if (!ImportPictureFile(picture, FullPath(paths[0]))) return kFailure;
  return SavePicture(picture, FullPath(paths[1])) ? kSuccess : kFailure;
}

}  // namespace korva::cli
