// What the converter (or a noisy line) sends while reception is on, into a
// picture with its rolling frame, in any mode; mode changes, QRM repairs and
// turns of the picture come between the read blocks as the operator may
// give them.
//
// Input: byte 0 the mode, byte 1 MinLines, then blocks: one control byte and
// up to 500 stream bytes (the control byte's low bits give the length).
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <span>

#include "converter/modes.h"
#include "converter/process_values.h"
#include "picture/picture.h"
#include "transfer/picture_repair.h"
#include "transfer/receive_assembler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva;
  if (size < 2) return 0;
  SetModeParameters(kModes[data[0] % kModeCount].params);
  MinLines = 1 + data[1] % 254;
  RxLine = 0;
  CPicture picture;
  picture.CreateRollingFrame();
  PictureLineSink sink(picture);
  ReceiveAssembler assembler(sink);
  for (std::size_t at = 2; at < size;) {
    const std::uint8_t control = data[at++];
    switch (control >> 5) {
      case 1: SetModeParameters(kModes[control % kModeCount].params); break;
      case 2: RepairFromRollingFrame(picture); break;
      case 3: RotatePicture(picture, control * 8 % 256); break;
      default: break;
    }
    const std::size_t n = std::min<std::size_t>(size - at, (control & 0x1F) * 16 + 4);
    if (assembler.Take(std::span(data + at, n))) break;
    at += n;
  }
  picture.DiscardRollingFrame();
  return 0;
}
