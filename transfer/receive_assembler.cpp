#include "transfer/receive_assembler.h"

#include "converter/modes.h"
#include "converter/process_values.h"
#include "picture/picture.h"

namespace korva {

ReceiveAssembler::ReceiveAssembler(Sink& sink) : sink_(sink) {
  line_.fill(kLineBufferFill);
  StartLine();
}

// The state at a picture start and after every line mark. A picture start
// also re-arms doubling: it may cut a line in its undoubled middle segment.
void ReceiveAssembler::StartLine() {
  position_ = FirstComponent;
  count_ = 0;
  doubling_ = true;
}

std::optional<std::size_t> ReceiveAssembler::Take(std::span<const BYTE> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const BYTE b = bytes[i];
    if (b == kPictureStart) {
      if (!StartPicture()) return i;
      sink_.PictureStarted();
    } else if (b == kLineMark) {
      EndLine();
    } else {
      Sample(b);
    }
  }
  return std::nullopt;
}

bool ReceiveAssembler::StartPicture() {
  if (RxLine > MinLines) return false;
  StartLine();
  RxLine = 0;
  return true;
}

void ReceiveAssembler::TakeRow(const BYTE* row) {
  if (RxLine < kLineLimit) StoreAtRxLine(row);
}

void ReceiveAssembler::StoreAtRxLine(const BYTE* pixels) {
  const int line = RxLine;
  sink_.StoreLine(line, pixels);
  RxLine = line + 1;
  if (line + 1 == MinLines) sink_.MinLinesReached();
  if (line + 1 == kLineLimit) sink_.LastLineStored();
}

// Lines with too few pixels are noise between pictures and are not stored;
// a line of the two-line modes is stored twice.
void ReceiveAssembler::EndLine() {
  const int enough = MinLineSamples;
  if ((ModeFlags & kLineTwoLines) && count_ > enough && RxLine < kLineLimit) StoreAtRxLine(line_.data());
  if (count_ > enough && RxLine < kLineLimit) StoreAtRxLine(line_.data());
  StartLine();
}

void ReceiveAssembler::Sample(BYTE value) {
  if (count_ >= kMaxLinePixels) return;
  const int flags = ModeFlags;
  if (flags & kBlackWhite) {
    PutGrey(value);
    if (flags & kSampleTwoPixels) PutGrey(value);
    return;
  }
  PutColour(value, flags);
  if ((flags & kOuterSegmentsHalf) && doubling_) PutColour(value, flags);
  if (flags & kSampleTwoPixels) PutColour(value, flags);
}

void ReceiveAssembler::PutGrey(BYTE value) {
  if (position_ >= 0 && position_ + 2 < kLineBufferBytes) {
    line_[position_] = line_[position_ + 1] = line_[position_ + 2] = value;
  }
  position_ += 3;
  ++count_;
}

// The pixel count decides the segment: each segment starts again at pixel 0
// with its own component. In the modes with half-resolution outer segments
// the middle segment is not doubled.
void ReceiveAssembler::PutColour(BYTE value, int flags) {
  if (count_ == SegmentEnd1) {
    position_ = SecondComponent;
    if (flags & kOuterSegmentsHalf) doubling_ = false;
  }
  if (count_ == SegmentEnd2) {
    position_ = ThirdComponent;
    if (flags & kOuterSegmentsHalf) doubling_ = true;
  }
  if (position_ >= 0 && position_ < kLineBufferBytes) line_[position_] = value;
  position_ += 3;
  ++count_;
}

void PictureLineSink::StoreLine(int line, const BYTE* lineBuffer) { picture_.StoreLine(line, lineBuffer); }

}  // namespace korva
