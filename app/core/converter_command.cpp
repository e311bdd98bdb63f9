#include "app/core/converter_command.h"

#include <algorithm>
#include <sstream>

namespace korva {

std::vector<std::string> PttOptions(const StationAudio& station) {
  std::vector<std::string> args = {"--ptt", station.ptt.empty() ? "none" : station.ptt};
  if (station.ptt == "cat") {
    args.insert(args.end(), {"--rig", std::to_string(station.rig), "--rig-port", station.rig_port});
    if (station.rig_speed > 0) args.insert(args.end(), {"--rig-speed", std::to_string(station.rig_speed)});
  }
  return args;
}

std::vector<std::string> StationOptions(const StationAudio& station) {
  std::vector<std::string> args;
  if (!station.input.empty()) args.insert(args.end(), {"--audio-in", station.input});
  if (!station.output.empty()) {
    args.insert(args.end(), {"--audio-out", station.output});
    const std::vector<std::string> ptt = PttOptions(station);
    args.insert(args.end(), ptt.begin(), ptt.end());
    args.insert(args.end(), {"--ptt-lead", std::to_string(std::clamp(station.ptt_lead_ms, 0, 5000))});
  }
  return args;
}

std::vector<std::string> ConverterArguments(const StationAudio& station, const ConverterFiles& files,
                                            const std::string& fsk_id, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {"--link",   files.link, "--status", files.status, "--out", files.sent,
                                   "--fsk-id", fsk_id.empty() ? "none" : fsk_id};
  StationAudio used = station;
  if (std::find(extra.begin(), extra.end(), "--wav-in") != extra.end()) used.input.clear();
  const std::vector<std::string> options = StationOptions(used);
  args.insert(args.end(), options.begin(), options.end());
  if (!station.any_mode) args.push_back("--selected-mode-only");
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

std::vector<std::string> SplitOptions(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> options;
  for (std::string option; in >> option;) options.push_back(option);
  return options;
}

}  // namespace korva
