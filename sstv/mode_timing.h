// The audio side of the converter's eleven modes: what one SSTV line sounds
// like (syncs, porches, separators and colour scans, in time order), how
// many lines a picture has, and the VIS code that announces it.
//
// Mode indices are the program's (converter/modes.h): 0 to 3 the
// black-and-white modes, 4 M1, 5 M2, 6 S1, 7 S2, 8 DX, 9 Wraase 120,
// 10 Wraase 180.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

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

// What a part of a line carries.
inline constexpr int kTone = -1;  // a fixed tone: sync, porch or separator
inline constexpr int kGrey = 3;   // a black-and-white scan; 0 blue, 1 green, 2 red are colour scans

struct LinePart {
  double ms;
  int content;      // kTone, kGrey or a colour component
  double hz = 0;    // kTone only
};

struct ModeTiming {
  const char* name;
  std::optional<int> vis;  // seven-bit VIS code; none: the picture starts with its frame pulse
  double frame_pulse_ms;   // 1200 Hz before the first line (the Scottie start sync, the B/W frame pulse)
  int lines;               // audio lines of a picture
  int rows_per_line;       // picture rows one audio line stands for
  double line_ms;          // the published line period
  int part_count;
  std::array<LinePart, 8> parts;
  double sync_end_ms;      // where the line's sync ends, from the start of the line

  double picture_ms() const;  // header, frame pulse and all lines
  double header_ms() const;   // before the frame pulse: the VIS header, or nothing
};

const ModeTiming& TimingOf(int mode);

// The mode a VIS code announces, or -1.
int ModeOfVis(int vis);

// The converter's manual slant value of a colour mode (register "$" of its
// mode block) as a relative correction of the line period: the default
// value means none, each step above it makes lines 10 ppm shorter, as a
// timer reloaded from it would. 0 for the black-and-white modes.
double ClockCorrectionOfSlant(int mode, std::uint16_t value);

}  // namespace korva::sstv
