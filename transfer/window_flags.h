// Who may restart reception and raise the receive window: the views set the
// two flags as the operator moves between windows. An activation notice
// counts on activation and on deactivation alike.
#pragma once

namespace korva {

// A receive view's activation notice: restarts allowed, receive window may rise.
void ReceiveViewActivated();
// A picture view's activation notice: restarts allowed, the receive window
// stays behind the picture being worked on...
void PictureViewActivated();
// ...until that view loses the focus.
void PictureViewLostFocus();
// The station-database view's activation notice: no restart, no raising,
// while the operator types.
void StationViewActivated();
// The station-database view losing the focus or being destroyed.
void StationViewLeft();

}  // namespace korva
