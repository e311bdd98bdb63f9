// Reception as the main frame and the application drive it: the timer that
// keeps a receive thread going, and the reception commands.
#pragma once

#include <functional>

namespace korva {

// Opens a new, visible receive window (a document of the receive type);
// its first paint starts the receive thread.
using OpenReceiveWindow = std::function<void()>;

// The main frame's timer (every 300 ms, and with the minute timer): when
// reception is on, no receive thread runs and the timer may restart, either
// takes up the incomplete picture of ReceivingView again or opens a new
// receive window. ReceiveRunning is 1 from this decision on.
void RestartReception(const OpenReceiveWindow& open);

// Command 32783 "Neues Empfangs-Fenster": ends the receive thread and opens
// a new receive window; the converter goes on receiving.
void OnNewReceiveWindow(const OpenReceiveWindow& open);
bool NewReceiveWindowEnabled();

// Command 32784: the next received line goes to the top of the picture.
void OnRxCursorUp();
bool RxCursorUpEnabled();

// Command 32807: brings the window being received into to the front.
void OnShowReceiveWindow();
bool ShowReceiveWindowEnabled();

// State handler of 32771 (TX): radio mark while transmission is on; the
// command is always enabled.
bool SendChecked();

}  // namespace korva
