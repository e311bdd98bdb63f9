#include "tools/converter/station_tools.h"

#include <hamlib/rig.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/converter/sound_card.h"

namespace korva::radio {

namespace {

int PrintRig(const rig_caps* caps, void*) {
  std::printf("%u\t%s\t%s\n", static_cast<unsigned>(caps->rig_model), caps->mfg_name, caps->model_name);
  return 1;  // go on
}

void Quiet(const std::string&) {}

}  // namespace

int ListRigs() {
  rig_set_debug(RIG_DEBUG_NONE);
  rig_load_all_backends();
  return rig_list_foreach(PrintRig, nullptr) == RIG_OK ? 0 : 1;
}

int CheckStation(const std::string& input, const std::string& output, const PttOptions& ptt) {
  int problems = 0;
  if (!input.empty() || !output.empty()) {
    PortAudioSession portaudio;
    if (!portaudio.ok()) {
      std::printf("PortAudio cannot start\n");
      return 1;
    }
    for (const auto& [name, capture] : {std::pair{input, true}, std::pair{output, false}}) {
      std::string error;
      if (!name.empty() && !FindDevice(name, capture, error)) {
        std::printf("%s: %s\n", capture ? "capture" : "playback", error.c_str());
        ++problems;
      }
    }
  }
  if (!ptt.kind.empty() && ptt.kind != "none") {
    std::string error;
    if (!MakePtt(ptt, Quiet, error)) {
      std::printf("PTT: %s\n", error.c_str());
      ++problems;
    }
  }
  return problems == 0 ? 0 : 1;
}

int TestPtt(const PttOptions& options, double seconds) {
  std::string error;
  std::string said;  // the PTT's last complaint
  auto ptt = MakePtt(options, [&said](const std::string& line) { said = line; }, error);
  if (!ptt) {
    std::printf("%s\n", error.c_str());
    return 1;
  }
  if (!ptt->Set(true)) {
    std::printf("%s\n", said.c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  if (!ptt->Set(false)) {
    std::printf("%s\n", said.c_str());
    return 1;
  }
  std::printf("PTT on and off\n");
  return 0;
}

}  // namespace korva::radio
