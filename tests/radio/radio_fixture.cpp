#include "tests/radio/radio_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/needs_tool.h"

namespace korva::test {

namespace {

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

bool SoundServer::Available() { return std::filesystem::exists("/usr/bin/pulseaudio"); }

SoundServer::SoundServer(const std::filesystem::path& dir) : dir_(dir) {
  const std::string socket = dir / "pulse-socket";
  process_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                               "--disable-shm=yes", "-L", "module-null-sink sink_name=radio",
                               "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
      dir / "pulse.out", dir / "pulse.err");
  ok_ = WaitForFile(socket);
  ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  ::setenv("PULSE_SINK", "radio", 1);
  ::setenv("PULSE_SOURCE", "radio.monitor", 1);
}

SoundServer::~SoundServer() {
  for (const char* name : {"PULSE_SERVER", "PULSE_SINK", "PULSE_SOURCE"}) ::unsetenv(name);
  process_->Signal(SIGTERM);
  process_->Wait(5);
}

void RadioTest::SetUp() {
  KORVA_NEEDS_TOOL(SoundServer::Available() && DummyRig::Available(), "PulseAudio or rigctld");
  const std::string run = dir_ / "run";
  std::filesystem::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ::setenv("HOME", dir_.path().c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  sound_ = std::make_unique<SoundServer>(dir_.path());
  ASSERT_TRUE(sound_->ok()) << sound_->Log();
}

void RadioTest::TearDown() {
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
    (*it)->Signal(SIGTERM);
    (*it)->Wait(5);
  }
  processes_.clear();
  rig_.reset();
  sound_.reset();
}

std::string RadioTest::StartConverter(const std::string& name, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {KORVA_BINARY_DIR "/bin/korva-converter", "--out", dir_ / (name + "-out")};
  argv.insert(argv.end(), args.begin(), args.end());
  // The ALSA plugins that PortAudio loads leave blocks behind and are
  // unloaded before a leak check could name them; the converter's own
  // leaks are checked by the tests without a sound card.
  const char* old = std::getenv("ASAN_OPTIONS");
  const std::string saved = old ? old : "";
  ::setenv("ASAN_OPTIONS", (saved + (saved.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
  processes_.push_back(std::make_unique<ChildProcess>(argv, "", dir_ / (name + ".err"), true));
  if (old) ::setenv("ASAN_OPTIONS", saved.c_str(), 1);
  else ::unsetenv("ASAN_OPTIONS");
  return processes_.back()->FirstLine();
}

std::string RadioTest::StartRigctld(bool keys) {
  rig_ = std::make_unique<DummyRig>(dir_ / "rigctld", keys);
  return rig_->Address();
}

bool RadioTest::WaitUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

int RadioTest::RigPtt() const { return rig_->Ptt(); }

std::unique_ptr<ChildProcess> RadioTest::Korva(const std::vector<std::string>& args, const std::string& name) {
  std::vector<std::string> argv = {KORVA_BINARY_DIR "/bin/korva"};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<ChildProcess>(argv, dir_ / (name + ".out"), dir_ / (name + ".err"));
}

std::unique_ptr<ChildProcess> RadioTest::SendInTheMiddle(const std::string& port, const std::string& name) {
  auto send = Korva({"send", dir_ / "frame.bmp", "--mode", "M1", "--device", port}, name);
  EXPECT_TRUE(WaitUntil([&] { return Log(name).find("line 10 of") != std::string::npos; }, 20)) << Log(name);
  return send;
}

}  // namespace korva::test
