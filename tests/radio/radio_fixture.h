// A sound server and a rig for the converter's radio side: PulseAudio with
// a null sink whose monitor is the default source, on a socket of its own;
// rigctld with Hamlib's dummy rig; the converters and korva commands run
// against them, each in its own process.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/dummy_rig.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {

// PulseAudio with a null sink "radio" whose monitor is the default source,
// on a socket of its own in `dir`: everything started while it runs plays
// into the sink and hears its monitor. Needs HOME and XDG_RUNTIME_DIR of
// the test's own.
class SoundServer {
 public:
  explicit SoundServer(const std::filesystem::path& dir);
  ~SoundServer();
  static bool Available();
  bool ok() const { return ok_; }
  std::string Log() const { return ReadText(dir_ / "pulse.err"); }
  // Kills or stops the server, as a crash or a hang would.
  void Signal(int signal) { process_->Signal(signal); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<ChildProcess> process_;
  bool ok_ = false;
};

class RadioTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts korva-converter with these arguments; returns its port's path.
  std::string StartConverter(const std::string& name, const std::vector<std::string>& args);
  // Starts rigctld with the dummy rig, keyed through CAT, or refusing every
  // PTT change; returns "127.0.0.1:PORT".
  std::string StartRigctld(bool keys = true);
  // The dummy rig's PTT as rigctld reports it (-1: no answer).
  int RigPtt() const;
  std::unique_ptr<ChildProcess> Korva(const std::vector<std::string>& args, const std::string& name);
  // korva send of frame.bmp (in the scratch folder) in M1 on `port`, once
  // its tenth line has gone: the transmitter is keyed, the picture on the air.
  std::unique_ptr<ChildProcess> SendInTheMiddle(const std::string& port, const std::string& name);
  std::string Log(const std::string& name) const { return ReadText(dir_ / (name + ".err")); }
  // Polls `done` until it holds or `seconds` pass.
  static bool WaitUntil(const std::function<bool()>& done, double seconds);

  ScratchDir dir_;
  std::unique_ptr<SoundServer> sound_;
  std::unique_ptr<DummyRig> rig_;
  std::vector<std::unique_ptr<ChildProcess>> processes_;
};

}  // namespace korva::test
