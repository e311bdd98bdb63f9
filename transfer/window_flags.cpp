#include "transfer/window_flags.h"

#include "converter/process_values.h"

namespace korva {

void ReceiveViewActivated() {
  RestartAllowed = 1;
  RaiseReceiveWindow = 1;
}

void PictureViewActivated() {
  RestartAllowed = 1;
  RaiseReceiveWindow = 0;
}

void PictureViewLostFocus() { RaiseReceiveWindow = 1; }

void StationViewActivated() {
  RestartAllowed = 0;
  RaiseReceiveWindow = 0;
}

void StationViewLeft() {
  RestartAllowed = 1;
  RaiseReceiveWindow = 1;
}

}  // namespace korva
