// Slant correction: the per-mode timing values that colour mode blocks carry
// in register "$", in the order M1, M2, S1, S2, DX, Wraase 120, Wraase 180.
#pragma once

#include <array>
#include <cstdint>

#include "converter/modes.h"

namespace korva {

struct SlantSetting {
  const char* key;     // profile key in section "Start"
  const char* label;   // row label in the slant dialog
  std::uint16_t default_value;
  int minimum;         // the dialog accepts minimum..maximum
  int maximum;
  int edit_control;    // control id of its edit field
  const char* default_text;  // shown beside the edit
};

inline constexpr std::array<SlantSetting, kSlantCount> kSlantSettings = {{
    {"M1", "M1", 64508, 64350, 64650, 1007, "64 508"},
    {"M2", "M2", 64236, 64050, 64400, 1008, "64 236"},
    {"S1", "S1", 60736, 60550, 60900, 1009, "60 736"},
    {"S2", "S2", 61529, 61350, 61700, 1010, "61 529"},
    {"DX", "DX", 63948, 63750, 64200, 1014, "63 948"},
    {"120", "120", 63761, 63550, 63990, 1011, "63 761"},
    {"180", "180", 63616, 63400, 63900, 1012, "63 616"},
}};

using SlantValues = std::array<std::uint16_t, kSlantCount>;

inline constexpr SlantValues DefaultSlantValues() {
  SlantValues v{};
  for (int i = 0; i < kSlantCount; ++i) v[i] = kSlantSettings[i].default_value;
  return v;
}

// The slant slot of a colour mode (mode index 4 to 10), -1 for the others.
inline constexpr int SlantIndexOfMode(int mode) { return IsColourMode(mode) ? mode - kFirstColourMode : -1; }

inline constexpr bool SlantInRange(int slot, int value) {
  return value >= kSlantSettings[slot].minimum && value <= kSlantSettings[slot].maximum;
}

}  // namespace korva
