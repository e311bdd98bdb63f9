// CPicture: the one picture of a picture document, a 340 x 256 frame of
// 24-bit pixels that never changes its size, together with the state the
// views and the transfer threads share with it.
#pragma once

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <mutex>

#include "picture/frame.h"
#include "platform/types.h"

class CPicture {
 public:
  // A new picture is dark grey (every frame byte 0x30); the slack behind the
  // frame is zero.
  CPicture();
  ~CPicture();
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;

  // 40-byte header: 340 x 256, 24 bits, uncompressed, 261120 bytes.
  const BITMAPINFOHEADER* Header() const { return header_.get(); }
  // The pixel block: korva::kFrameBytes of frame, then the slack, in all
  // korva::kPixelBlockBytes. Row 0 is the bottom line as shown.
  BYTE* Pixels() { return pixels_.get(); }
  const BYTE* Pixels() const { return pixels_.get(); }
  DWORD DataSize() const { return korva::kFrameBytes; }

  // Whether the picture's window may close. The caller says whether a
  // transmission (SendRunning) or a reception (ReceiveRunning) runs; while
  // the picture is busy with one of them the operator is told why the
  // window stays. 1: may close, 0: must stay open.
  BOOL CanClose(bool sendRunning, bool receiveRunning) const;

  // Writes the frame as a 261174-byte BMP file. 1 on success; after a
  // failed write shows "write error" and returns 0.
  BOOL WriteAsBMP(std::ostream& out) const;

  // Draws a 24-bit DIB into the frame. `header` points to a locked DIB of
  // `blockBytes` readable bytes. placeMode 0 fills the frame by the load
  // mode (x, y, width ignored); otherwise the source is scaled to `width`
  // pixels and placed with its top-left corner at frame column x, line y
  // counted from the top. Sources whose pixels the block cannot hold, or
  // with no pixels at all, are refused silently. 1 when something was drawn.
  int FitDIB(const BITMAPINFOHEADER* header, std::size_t blockBytes, int placeMode, int x, int y, int width);

  // What copy and drag hand out: new packed DIBs that the caller owns, null
  // when the picture has no header. The whole frame: its header, then the
  // 261120 frame bytes.
  HDIB CreateDataSource() const;
  // A rectangle in picture coordinates as a 24-bit DIB of right - left by
  // bottom - top pixels: DIB row k (from the bottom) is frame row
  // 255 - bottom + k, so it holds the frame lines top + 1 to bottom and the
  // columns left to right - 1. The rectangle is first cut down to what the
  // frame has, so nothing outside it is read; null when nothing is left.
  HDIB CreateRectDataSource(int left, int top, int right, int bottom) const;

  // The second frame reception keeps for repairs (grey when created, its
  // rolling line 0); null while no reception runs for this picture.
  BYTE* CreateRollingFrame();
  void DiscardRollingFrame();
  // Hold LockFrame() while using the rolling frame from another thread than
  // the receiving one: it may be discarded at any moment otherwise.
  BYTE* RollingPixels() { return rollingPixels_.get(); }

  // Stores one received line: the first 340 pixels of `lineBuffer` go to
  // picture line `line` (0 is the top line; lines outside 0..255 are left
  // alone) and to the rolling frame's current line, which then moves on by
  // one, from 255 back to 0.
  void StoreLine(int line, const BYTE* lineBuffer);

  // Reception writes the frame while the user-interface thread paints or
  // repairs it. Both sides hold this lock around whole-row work, so a row is
  // never seen half written and the rolling frame never vanishes under a
  // repair.
  std::unique_lock<std::mutex> LockFrame() const { return std::unique_lock(frameMutex_); }

  // Shared with the views and the transfer threads without a lock; each
  // value is written by one side and read by the other.
  std::atomic<float> displayScale{0.0f};  // client width x 0.0029411765
  std::atomic<int> displayHeight{0};      // receive window: displayScale x 256
  std::atomic<int> clientWidth{0};        // receive window
  std::atomic<int> busy{0};               // being sent or received into
  std::atomic<int> rollingLine{0};        // next line of the rolling frame

 private:
  struct Source;
  int Resample(const Source& source, int placeMode, int x, int y, int width);

  std::unique_ptr<BITMAPINFOHEADER> header_;
  std::unique_ptr<BYTE[]> pixels_;
  std::unique_ptr<BYTE[]> rollingPixels_;
  mutable std::mutex frameMutex_;
};
