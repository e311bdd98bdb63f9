// Values shared by the user-interface thread and the two worker threads.
// Each is written by one side and polled by the other, without locks.
#pragma once

#include <atomic>
#include <string>

#include "platform/serial_port.h"

class CReceiveView;
class CChildFrame;

namespace korva {

// The open serial port to the converter (closed until start-up opens it).
extern SerialPort ComPort;

extern std::atomic<int> ReceiveOn;          // reception switched on (RX command)
extern std::atomic<int> SavedReceiveOn;     // ReceiveOn kept while a transmission or the port dialog runs
extern std::atomic<int> ReceiveRunning;     // a receive thread runs or is being started
extern std::atomic<int> SendOn;             // transmission switched on (TX command)
extern std::atomic<int> SendRunning;        // the transmit thread runs
extern std::atomic<int> RxLine;             // picture line the next received line goes to
extern std::atomic<int> TxLine;             // line being sent
extern std::atomic<int> RestartAllowed;     // the timer may restart reception
extern std::atomic<int> RaiseReceiveWindow; // the receive window may come to the front
extern std::atomic<CReceiveView*> ReceivingView;
extern std::atomic<CChildFrame*> ReceivingFrame;
extern std::atomic<int> MinLines;           // minimum lines of a received picture ("Min. Bild")
extern std::atomic<int> EPromSet;           // 0 = EPROM set A, 1 = B ("EProm")
extern std::atomic<int> ConverterType;      // 0 = "TQ-Konverter", 1 = "SC3" ("SC3")
extern std::atomic<int> SelectedMode;       // index of the mode last sent to the converter

// The selected mode's line layout (see modes.h); all 0 until the first mode command.
extern std::atomic<int> LineBytes;
extern std::atomic<int> SegmentEnd1;
extern std::atomic<int> SegmentEnd2;
extern std::atomic<int> FirstComponent;
extern std::atomic<int> SecondComponent;
extern std::atomic<int> ThirdComponent;
extern std::atomic<int> ModeFlags;
extern std::atomic<int> MinLineSamples;

// User-interface thread only.
extern std::string DriveLetter;  // drive current at start-up
extern std::string CallSign;     // station call sign ("Rufzeichen")
// Angles of the text labelling in degrees, counter-clockwise positive; they
// start at 0 and are not kept in the profile.
extern int TextAngle;   // angle of new text
extern int GlyphAngle;  // angle of the next glyph
extern int AngleStep;   // change of the angle from one glyph to the next

struct ModeParameters;
// Sets the mode parameters from a mode's table entry, or reads them back.
void SetModeParameters(const ModeParameters& p);
ModeParameters CurrentModeParameters();

// Start-up values: RestartAllowed and RaiseReceiveWindow 1, everything else
// 0, null or empty, the port closed.
void ResetProcessValues();

}  // namespace korva
