// The audio side of the SSTV modes: what one SSTV line sounds like (syncs,
// porches, separators and colour scans, in time order), how many lines a
// picture has, and the VIS code that announces it.
//
// Mode indices 0 to 10 are the converter box's eleven modes, numbered as the
// program numbers them (converter/modes.h): 0 to 3 the black-and-white
// modes, 4 M1, 5 M2, 6 S1, 7 S2, 8 DX, 9 Wraase 120, 10 Wraase 180. They
// send the program's 340 x 256 frame. Indices 11 to 19 are the modes only
// the software converter knows, Robot 36 and 72 and the seven PD modes;
// they send a picture of their own size in luminance and colour
// differences.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "converter/modes.h"
#include "picture/frame.h"

namespace korva::sstv {

// The program's picture: 340 x 256 pixels, blue-green-red, rows bottom-up.
using korva::kFrameBytes;
using korva::kFrameHeight;
using korva::kFrameRowBytes;
using korva::kFrameWidth;

inline constexpr double kSyncHz = 1200;
inline constexpr double kBlackHz = 1500;
inline constexpr double kWhiteHz = 2300;
inline constexpr double kLeaderHz = 1900;
inline constexpr double kVisOneHz = 1100;
inline constexpr double kVisZeroHz = 1300;

// The calibration header before the first line.
inline constexpr double kLeaderMs = 300;
inline constexpr double kBreakMs = 10;
inline constexpr double kVisBitMs = 30;
inline constexpr int kVisBits = 10;  // start bit, seven data bits, parity, stop bit
inline constexpr double kVisHeaderMs = 2 * kLeaderMs + kBreakMs + kVisBits * kVisBitMs;

// The modes beyond the box's, numbered on from its eleven.
inline constexpr int kRobot36 = 11;
inline constexpr int kRobot72 = 12;
inline constexpr int kPd50 = 13;
inline constexpr int kPd90 = 14;
inline constexpr int kPd120 = 15;
inline constexpr int kPd160 = 16;
inline constexpr int kPd180 = 17;
inline constexpr int kPd240 = 18;
inline constexpr int kPd290 = 19;
inline constexpr int kAllModeCount = 20;

// Whether the converter box has the mode; the others exist only where the
// converter is ours.
inline constexpr bool IsBoxMode(int mode) { return mode >= 0 && mode < kModeCount; }

// What a part of a line carries.
inline constexpr int kTone = -1;  // a fixed tone: sync, porch or separator
inline constexpr int kGrey = 3;   // a black-and-white scan; 0 blue, 1 green, 2 red are colour scans
inline constexpr int kLuma = 4;         // Y of the line's (first) picture row
inline constexpr int kLumaSecond = 5;   // Y of its second row (PD)
inline constexpr int kRedDiff = 6;      // R-Y
inline constexpr int kBlueDiff = 7;     // B-Y
inline constexpr int kAsEvenLines = -2;

struct LinePart {
  double ms;
  int content;      // kTone, kGrey, a colour component or a luminance or colour difference scan
  double hz = 0;    // kTone only
  // Odd lines may differ (Robot 36 sends R-Y and B-Y on alternate lines,
  // each after a separator tone of its own).
  int odd_content = kAsEvenLines;
  double odd_hz = 0;

  int ContentOn(int line) const { return line % 2 && odd_content != kAsEvenLines ? odd_content : content; }
  double HzOn(int line) const { return line % 2 && odd_content != kAsEvenLines ? odd_hz : hz; }
};

struct ModeTiming {
  const char* name;
  std::optional<int> vis;  // seven-bit VIS code; none: the picture starts with its frame pulse
  double frame_pulse_ms;   // 1200 Hz before the first line (the Scottie start sync, the B/W frame pulse)
  int lines;               // audio lines of a picture
  int rows_per_line;       // picture rows one audio line stands for
  double line_ms;          // the published line period
  int part_count;
  std::array<LinePart, 10> parts;
  double sync_end_ms;      // where the line's sync ends, from the start of the line
  // The modes beyond the box's: their picture's size, their short name, and
  // how many picture rows share one pair of colour differences.
  int width = kFrameWidth;
  int height = kFrameHeight;
  const char* short_name = nullptr;
  int chroma_rows = 1;

  double picture_ms() const;  // header, frame pulse and all lines
  double header_ms() const;   // before the frame pulse: the VIS header, or nothing
};

const ModeTiming& TimingOf(int mode);

// The mode a VIS code announces, or -1.
int ModeOfVis(int vis);

// The short name of a mode as the command line and file names use it
// ("M1", "PD120"), and the mode of such a name, or -1.
const char* ShortNameOf(int mode);
int ModeOfShortName(const std::string& name);

// The converter's manual slant value of a colour mode (register "$" of its
// mode block) as a relative correction of the line period: the default
// value means none, each step above it makes lines 10 ppm shorter, as a
// timer reloaded from it would. 0 for the black-and-white modes.
double ClockCorrectionOfSlant(int mode, std::uint16_t value);

}  // namespace korva::sstv
