// Pictures that come row by row through the software converter's status
// channel because the byte stream cannot carry them (a mode other than the
// selected one): the program's status reader puts their starts and rows
// here, and the receive thread takes them in order, between its reads of
// the port, as it takes the stream. Whatever interrupts reception drops
// them, as it drops the receive handover.
#pragma once

#include <atomic>
#include <deque>
#include <vector>

#include "platform/types.h"

namespace korva {

struct FedPart {
  bool start = false;
  // A start: the picture's mode (any mode, the modem's numbering) and size.
  int mode = -1;
  int width = 0, height = 0;
  // Rows: `count` rows `width` pixels wide from `first` (0 the top one),
  // blue-green-red.
  int first = 0, count = 0;
  std::vector<BYTE> bgr;
};

// Queue a part and wake the receive thread's read so that it is taken at
// once. Beyond a limit (a receive thread that does not take them) parts
// are dropped.
void FeedPicturePart(FedPart part);
// Everything queued, in order, emptying the queue.
std::deque<FedPart> TakePictureFeed();
// Parts taken but left for the next receive thread (a start that completed
// the picture before it): they go back in front of what came since.
void LeavePictureFeed(std::deque<FedPart> parts);
// Drops what is queued; PictureFeedDrops() counts the drops, so that the
// receive side knows a picture in progress has been given up.
void DropPictureFeed();
unsigned PictureFeedDrops();

// The converter's status channel is up: it is ours, it tells the mode of
// every picture, and pictures of other modes come through it.
extern std::atomic<bool> PictureFeedOpen;

}  // namespace korva
