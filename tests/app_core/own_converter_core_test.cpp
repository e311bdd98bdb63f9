// The plain side of the program's own converter: its command line from
// the profile, when it is started again, what the status bar says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/converter_command.h"
#include "app/core/converter_restarts.h"
#include "app/core/converter_status_text.h"

namespace korva {
namespace {

using Args = std::vector<std::string>;

TEST(OwnConverterCore, CommandLineFollowsTheStationAndTheOperatorsOptionsComeLast) {
  const ConverterFiles files{"/run/k/port", "/run/k/status", "/run/k/sent"};
  const Args base = {"--link", "/run/k/port", "--status", "/run/k/status", "--out", "/run/k/sent", "--fsk-id", "DL1ABC/P"};
  auto with = [&](Args more) {
    Args all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  StationAudio demo;
  demo.demo = true;
  StationAudio cat;
  cat.input = "USB Audio";
  cat.output = "USB Audio";
  cat.ptt = "cat";
  cat.rig = 3073;
  cat.rig_port = "/dev/ttyUSB0";
  cat.rig_speed = 19200;
  cat.ptt_lead_ms = 9000;  // a damaged profile: the converter takes at most 5 s
  StationAudio receive_only;
  receive_only.input = "default";
  receive_only.ptt = "rts:/dev/ttyS0";  // no transmitter: no PTT either
  StationAudio selected_only = demo;
  selected_only.any_mode = false;
  struct Case {
    const char* what;
    StationAudio station;
    Args extra;
    Args expected;
  } cases[] = {
      {"demo", demo, {"--fast"}, with({"--fast"})},
      {"cat", cat, {},
       with({"--audio-in", "USB Audio", "--audio-out", "USB Audio", "--ptt", "cat", "--rig", "3073", "--rig-port",
             "/dev/ttyUSB0", "--rig-speed", "19200", "--ptt-lead", "5000"})},
      {"a recording instead of the capture device", cat, {"--wav-in", "x.wav"},
       with({"--audio-out", "USB Audio", "--ptt", "cat", "--rig", "3073", "--rig-port", "/dev/ttyUSB0",
             "--rig-speed", "19200", "--ptt-lead", "5000", "--wav-in", "x.wav"})},
      {"receive only", receive_only, {}, with({"--audio-in", "default"})},
      {"only the selected mode", selected_only, {"--fast"}, with({"--selected-mode-only", "--fast"})},
  };
  for (const Case& c : cases) EXPECT_EQ(ConverterArguments(c.station, files, "DL1ABC/P", c.extra), c.expected) << c.what;
  Args no_id = with({"--fast"});
  no_id[7] = "none";
  EXPECT_EQ(ConverterArguments(demo, files, "", {"--fast"}), no_id);
  EXPECT_EQ(SplitOptions("  --fast\t--wav-in  a.wav \n"), (Args{"--fast", "--wav-in", "a.wav"}));
}

TEST(OwnConverterCore, AConverterThatEndsSoonAfterBeingStartedAgainIsLeftStopped) {
  using namespace std::chrono_literals;
  const auto t0 = ConverterRestarts::Clock::now();
  ConverterRestarts restarts;
  restarts.Started(t0, false);
  EXPECT_TRUE(restarts.ShouldRestart(t0 + 1s));  // the first end always
  restarts.Started(t0 + 2s, true);
  EXPECT_FALSE(restarts.ShouldRestart(t0 + 3s));
  EXPECT_TRUE(restarts.ShouldRestart(t0 + 2s + ConverterRestarts::kSteadyRun));  // it had run steadily
}

TEST(OwnConverterCore, StatusBarText) {
  status::ConverterState s;
  EXPECT_EQ(StatusText(s), "Konverter: bereit, Testbilder");
  s.input = "USB Audio";
  s.input_rate = 48000;
  s.output = "USB Audio";
  s.output_rate = 44100;
  s.output_lost = true;
  s.transmitting = true;
  s.keyed = true;
  EXPECT_EQ(StatusText(s),
            "Konverter: sendet, Empfang von USB Audio (48000 Hz), Senden auf USB Audio fehlt, PTT an");
  // The picture coming in, by its mode's full name (one a newer converter
  // knows by its short one).
  status::ConverterState picture;
  picture.receiving = true;
  for (const auto& [mode, said] : {std::pair{"PD120", "PD 120"}, {"M1", "Martin M1"}, {"X9", "X9"}}) {
    picture.picture = mode;
    EXPECT_EQ(StatusText(picture), std::string("Konverter: empfängt ") + said + ", Testbilder");
  }
  EXPECT_EQ(ErrorText({"ptt", "rigctld at localhost:4532: IO error"}), "PTT: rigctld at localhost:4532: IO error");
}

}  // namespace
}  // namespace korva
