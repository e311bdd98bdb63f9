#include "sstv/mode_timing.h"

#include <stdexcept>

#include "converter/slant.h"

namespace korva::sstv {

namespace {

constexpr LinePart Tone(double ms, double hz) { return {ms, kTone, hz}; }
constexpr LinePart Scan(double ms, int component) { return {ms, component}; }

constexpr int kBlue = 0, kGreen = 1, kRed = 2;

// Martin: sync, porch, then green, blue and red, each followed by a separator.
constexpr ModeTiming Martin(const char* name, int vis, double scan_ms, double line_ms) {
  return {name, vis, 0, 256, 1, line_ms, 8,
          {Tone(4.862, kSyncHz), Tone(0.572, kBlackHz), Scan(scan_ms, kGreen), Tone(0.572, kBlackHz),
           Scan(scan_ms, kBlue), Tone(0.572, kBlackHz), Scan(scan_ms, kRed), Tone(0.572, kBlackHz)},
          4.862};
}

// Scottie: the sync sits between blue and red; a start sync of the same
// length comes once before the first line.
constexpr ModeTiming Scottie(const char* name, int vis, double scan_ms, double line_ms) {
  return {name, vis, 9.0, 256, 1, line_ms, 7,
          {Tone(1.5, kBlackHz), Scan(scan_ms, kGreen), Tone(1.5, kBlackHz), Scan(scan_ms, kBlue),
           Tone(9.0, kSyncHz), Tone(1.5, kBlackHz), Scan(scan_ms, kRed)},
          1.5 + scan_ms + 1.5 + scan_ms + 9.0};
}

// Wraase SC-2: sync, porch, then red, green and blue without separators.
constexpr ModeTiming Wraase(const char* name, int vis, double line_ms) {
  const double scan_ms = (line_ms - 5.5225 - 0.5) / 3;
  return {name, vis, 0, 256, 1, line_ms, 5,
          {Tone(5.5225, kSyncHz), Tone(0.5, kBlackHz), Scan(scan_ms, kRed), Scan(scan_ms, kGreen),
           Scan(scan_ms, kBlue)},
          5.5225};
}

// Black and white: a 1200 Hz line sync, then the grey scan. The four modes
// have no published timing beside their names, so the line period fills
// the mode's time exactly with the lines its receive layout implies (128
// lines standing for two picture lines each in 8 s and 16 s, 256 lines in
// 32 s and 64 s). The sync is the 5 ms line pulse of the original 8-second
// standard; the slower modes take 10 ms, which keeps it a few per cent of
// the line and easy to find in noise. A porch at black follows it, as in
// the colour modes, so that a receiver's filters have settled from the sync
// tone before the first pixel. A 30 ms frame pulse at 1200 Hz, the original
// standard's picture start, precedes the first line.
constexpr double kPorchMs = 1.5;
constexpr ModeTiming BlackWhite(const char* name, std::optional<int> vis, int lines, int rows, double seconds,
                                double sync_ms) {
  const double line_ms = seconds * 1000 / lines;
  return {name, vis, 30.0, lines, rows, line_ms, 3,
          {Tone(sync_ms, kSyncHz), Tone(kPorchMs, kBlackHz), Scan(line_ms - sync_ms - kPorchMs, kGrey)}, sync_ms};
}

// Robot 36 and 72, and the PD modes: luminance and colour differences.
// Robot 36 sends one colour difference a line, R-Y on even lines after a
// separator at 1500 Hz, B-Y on odd lines after one at 2300 Hz; both serve
// the two rows of a pair. Robot 72 sends all three on every line.
constexpr LinePart Alternating(double ms, int even, int odd) { return {ms, even, 0, odd, 0}; }
constexpr LinePart AlternatingTone(double ms, double even_hz, double odd_hz) {
  return {ms, kTone, even_hz, kTone, odd_hz};
}

constexpr ModeTiming Robot36() {
  return {"Robot 36", 8, 0, 240, 1, 150.0, 6,
          {Tone(9, kSyncHz), Tone(3, kBlackHz), Scan(88, kLuma), AlternatingTone(4.5, kBlackHz, kWhiteHz),
           Tone(1.5, kLeaderHz), Alternating(44, kRedDiff, kBlueDiff)},
          9, 320, 240, "R36", 2};
}

constexpr ModeTiming Robot72() {
  return {"Robot 72", 12, 0, 240, 1, 300.0, 9,
          {Tone(9, kSyncHz), Tone(3, kBlackHz), Scan(138, kLuma), Tone(4.5, kBlackHz), Tone(1.5, kLeaderHz),
           Scan(69, kRedDiff), Tone(4.5, kWhiteHz), Tone(1.5, kLeaderHz), Scan(69, kBlueDiff)},
          9, 320, 240, "R72", 1};
}

// PD: one line carries two picture rows, the luminance of each and their
// mean colour differences.
constexpr double kPdSyncMs = 20, kPdPorchMs = 2.08;
constexpr ModeTiming Pd(const char* name, const char* short_name, int vis, int width, int height, double scan_ms) {
  return {name, vis, 0, height / 2, 2, kPdSyncMs + kPdPorchMs + 4 * scan_ms, 6,
          {Tone(kPdSyncMs, kSyncHz), Tone(kPdPorchMs, kBlackHz), Scan(scan_ms, kLuma), Scan(scan_ms, kRedDiff),
           Scan(scan_ms, kBlueDiff), Scan(scan_ms, kLumaSecond)},
          kPdSyncMs, width, height, short_name, 2};
}

// The colour timings are the published ones: Martin, Scottie and Wraase
// SC-2 180 after the mode specifications presented at the Dayton SSTV forum
// in 2000 (taken from the firmware of the converters that introduced the
// modes), Wraase SC-2 120 after the line timing list of 1999 (126.175 lines
// a minute, sync and porch as SC-2 180, the three scans of equal length).
// Robot and PD follow the same specifications of 2000.
//
// The 64-second mode carries no VIS code: its mode block holds 0, which is
// "no code" for the converter, while other programs read VIS 0 as a colour
// mode of 120 lines and would show garbage. It starts, as black and white
// pictures always did, with its frame pulse alone.
const std::array<ModeTiming, kAllModeCount> kTimings = {{
    BlackWhite("8 s B/W", 18, 128, 2, 8, 5.0),
    BlackWhite("16 s B/W", 22, 128, 2, 16, 10.0),
    BlackWhite("32 s B/W", 30, 256, 1, 32, 10.0),
    BlackWhite("64 s B/W", std::nullopt, 256, 1, 64, 10.0),
    Martin("Martin M1", 44, 146.432, 446.446),
    Martin("Martin M2", 40, 73.216, 226.798),
    Scottie("Scottie S1", 60, 138.240, 428.22),
    Scottie("Scottie S2", 56, 88.064, 277.692),
    Scottie("Scottie DX", 76, 345.600, 1050.3),
    Wraase("Wraase SC-2 120", 63, 475.530018),
    Wraase("Wraase SC-2 180", 55, 711.0225),
    Robot36(),
    Robot72(),
    Pd("PD 50", "PD50", 93, 320, 256, 91.52),
    Pd("PD 90", "PD90", 99, 320, 256, 170.24),
    Pd("PD 120", "PD120", 95, 640, 496, 121.6),
    Pd("PD 160", "PD160", 98, 512, 400, 195.584),
    Pd("PD 180", "PD180", 96, 640, 496, 183.04),
    Pd("PD 240", "PD240", 97, 640, 496, 244.48),
    Pd("PD 290", "PD290", 94, 800, 616, 228.8),
}};

}  // namespace

double ModeTiming::header_ms() const { return vis ? kVisHeaderMs : 0; }

double ModeTiming::picture_ms() const { return header_ms() + frame_pulse_ms + lines * line_ms; }

const ModeTiming& TimingOf(int mode) {
  if (mode < 0 || mode >= static_cast<int>(kTimings.size())) throw std::out_of_range("no such mode");
  return kTimings[static_cast<std::size_t>(mode)];
}

double ClockCorrectionOfSlant(int mode, std::uint16_t value) {
  const int slot = SlantIndexOfMode(mode);
  if (slot < 0) return 0;
  constexpr double kPerStep = 1e-5;
  return (static_cast<double>(kSlantSettings[static_cast<std::size_t>(slot)].default_value) - value) * kPerStep;
}

const char* ShortNameOf(int mode) {
  return IsBoxMode(mode) ? kModeShortNames[static_cast<std::size_t>(mode)] : TimingOf(mode).short_name;
}

int ModeOfShortName(const std::string& name) {
  for (int mode = 0; mode < kAllModeCount; ++mode) {
    if (name == ShortNameOf(mode)) return mode;
  }
  return -1;
}

int ModeOfVis(int vis) {
  for (std::size_t i = 0; i < kTimings.size(); ++i) {
    if (kTimings[i].vis == vis) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace korva::sstv
