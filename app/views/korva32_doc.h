// CKORVA32Doc: the picture document of every picture window and receive
// window. It owns one picture in the 340 x 256 frame; opening a file imports
// it into the frame, saving writes the frame as a BMP file.
#pragma once

#include "app/framework/document.h"
#include "picture/picture.h"

class CKORVA32Doc : public korva::ui::Document {
 public:
  CPicture& Picture() { return picture_; }

  // The window always opens once the file could be read, with whatever the
  // import made of it (the grey frame after a refusal, which was told).
  bool OnOpenDocument(const std::string& path) override;
  // Only names with ".BMP" are written ("Falsches Fileformat" otherwise).
  bool OnSaveDocument(const std::string& path) override;
  // Not while the picture is being sent or received into.
  bool CanCloseFrame(CChildFrame* frame) override;

 private:
  CPicture picture_;
};
