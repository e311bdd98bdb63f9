// The station's software converter, in the profile's section "Converter":
// whether the converter is the program's own (a demo one with test
// pictures, or one on the sound card), the sound devices it receives from
// and transmits on, how it keys the transmitter, and the rig behind
// Hamlib. korva32 edits it and starts the converter with it. Neither a
// device nor "Demo": the converter is a box on a serial port.
#pragma once

#include <string>

namespace korva {

inline constexpr const char* kConverterSection = "Converter";

struct StationAudio {
  std::string input;         // "Input": capture device (name, part of one, or "default"); empty: none
  std::string output;        // "Output": playback device; empty: none
  std::string ptt = "none";  // "PTT": none, rts:PATH, dtr:PATH, cat, rigctld:HOST:PORT
  int rig = 0;               // "Rig": Hamlib model for cat
  std::string rig_port;      // "Rig Port"
  int rig_speed = 0;         // "Rig Speed": 0 for the model's default
  int ptt_lead_ms = 200;     // "PTT Lead"
  bool demo = false;         // "Demo": our converter with its test pictures, no sound card
  int ptt_max_s = 0;         // "PTT Max": seconds keyed at most; 0: a little above the longest mode
  // "Any Mode": a picture in every mode the converter knows by its VIS;
  // 0: only in the mode selected, as the box.
  bool any_mode = true;

  bool on_the_air() const { return !input.empty() || !output.empty(); }
  // The program starts the converter itself.
  bool ours() const { return on_the_air() || demo; }
  bool operator==(const StationAudio&) const = default;
};

StationAudio ReadStationAudio();
void WriteStationAudio(const StationAudio& station);

}  // namespace korva
