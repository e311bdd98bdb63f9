#include "converter/station_audio.h"

#include "platform/profile.h"

namespace korva {

StationAudio ReadStationAudio() {
  StationAudio s;
  s.input = GetProfileString(kConverterSection, "Input", "");
  s.output = GetProfileString(kConverterSection, "Output", "");
  s.ptt = GetProfileString(kConverterSection, "PTT", "none");
  s.rig = GetProfileInt(kConverterSection, "Rig", 0);
  s.rig_port = GetProfileString(kConverterSection, "Rig Port", "");
  s.rig_speed = GetProfileInt(kConverterSection, "Rig Speed", 0);
  s.ptt_lead_ms = GetProfileInt(kConverterSection, "PTT Lead", 200);
  s.demo = GetProfileInt(kConverterSection, "Demo", 0) != 0;
  s.ptt_max_s = GetProfileInt(kConverterSection, "PTT Max", 0);
  s.any_mode = GetProfileInt(kConverterSection, "Any Mode", 1) != 0;
  return s;
}

void WriteStationAudio(const StationAudio& s) {
  WriteProfileString(kConverterSection, "Input", s.input.c_str());
  WriteProfileString(kConverterSection, "Output", s.output.c_str());
  WriteProfileString(kConverterSection, "PTT", s.ptt.c_str());
  WriteProfileInt(kConverterSection, "Rig", s.rig);
  WriteProfileString(kConverterSection, "Rig Port", s.rig_port.c_str());
  WriteProfileInt(kConverterSection, "Rig Speed", s.rig_speed);
  WriteProfileInt(kConverterSection, "PTT Lead", s.ptt_lead_ms);
  WriteProfileInt(kConverterSection, "Demo", s.demo ? 1 : 0);
  if (s.ptt_max_s > 0) WriteProfileInt(kConverterSection, "PTT Max", s.ptt_max_s);
  WriteProfileInt(kConverterSection, "Any Mode", s.any_mode ? 1 : 0);
}

}  // namespace korva
