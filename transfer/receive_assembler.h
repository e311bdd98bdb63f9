// The byte handling of reception: the converter's receive stream, taken
// byte by byte, assembled into lines in the selected mode's layout.
//
// Stream bytes: FF starts a picture, 01 closes a line, anything else is a
// sample (a grey value, or one colour component). The mode parameters,
// MinLines and RxLine are the process-wide values, read at every byte, so a
// mode change or a line move from the user-interface thread takes effect at
// once.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "platform/types.h"

class CPicture;

namespace korva {

class ReceiveAssembler {
 public:
  // Where the assembled lines go; called on the receiving thread.
  class Sink {
   public:
    // `lineBuffer` holds the line's pixels (blue, green, red); picture line
    // `line` counts from the top.
    virtual void StoreLine(int line, const BYTE* lineBuffer) = 0;
    // RxLine has just reached MinLines: the picture counts as received now.
    virtual void MinLinesReached() = 0;
    // The picture's last line (255) has just been stored.
    virtual void LastLineStored() {}
    // A picture start in the stream has begun a picture (one that did not
    // complete the picture before).
    virtual void PictureStarted() {}

   protected:
    ~Sink() = default;
  };

  static constexpr int kLineBufferPixels = 400;
  static constexpr int kLineBufferBytes = kLineBufferPixels * 3;
  static constexpr BYTE kLineBufferFill = 0x80;
  static constexpr int kMaxLinePixels = 1023;  // samples beyond this are dropped
  static constexpr int kLineLimit = 256;       // RxLine stops here: lines 0 to 255 are stored

  // The line buffer starts grey (0x80) and is never cleared between lines,
  // so a short line keeps the previous line's pixels behind its own. The
  // write state starts as a picture start leaves it.
  explicit ReceiveAssembler(Sink& sink);

  // Takes received bytes in order. When a picture start comes after more
  // than MinLines lines the picture is complete: the position of that start
  // is returned, and the start and the bytes behind it, which belong to the
  // next picture, are not taken.
  std::optional<std::size_t> Take(std::span<const BYTE> bytes);

  // A picture start as the stream's FF makes one, for a picture that comes
  // in whole rows instead (through the converter's status channel). False,
  // with nothing changed, when it completes the picture before (more than
  // MinLines lines).
  bool StartPicture();
  // One whole row (kFrameWidth pixels) of such a picture, stored at RxLine
  // as an assembled line is.
  void TakeRow(const BYTE* row);

  const BYTE* LineBuffer() const { return line_.data(); }
  // Pixels written into the current line (more than its samples where
  // samples are doubled).
  int PixelCount() const { return count_; }

 private:
  void StartLine();
  void EndLine();
  void StoreAtRxLine(const BYTE* pixels);
  void Sample(BYTE value);
  void PutGrey(BYTE value);
  void PutColour(BYTE value, int flags);

  Sink& sink_;
  std::array<BYTE, kLineBufferBytes> line_;
  int position_ = 0;  // byte offset into the line buffer
  int count_ = 0;     // pixels written in this line
  bool doubling_ = true;
};

// A sink that only stores the lines into a picture (and its rolling frame).
class PictureLineSink final : public ReceiveAssembler::Sink {
 public:
  explicit PictureLineSink(CPicture& picture) : picture_(picture) {}
  void StoreLine(int line, const BYTE* lineBuffer) override;
  void MinLinesReached() override {}

 private:
  CPicture& picture_;
};

}  // namespace korva
