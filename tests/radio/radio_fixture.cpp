#include "tests/radio/radio_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

namespace korva::test {

namespace {

bool WaitFor(const std::string& path) {
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

}  // namespace

void RadioTest::SetUp() {
  if (!std::filesystem::exists("/usr/bin/pulseaudio")) GTEST_SKIP() << "no PulseAudio";
  const std::string run = dir_ / "run";
  std::filesystem::create_directories(run);
  ::chmod(run.c_str(), 0700);
  ::setenv("HOME", dir_.path().c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  const std::string socket = dir_ / "pulse";
  processes_.push_back(std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                               "--disable-shm=yes", "-L", "module-null-sink sink_name=radio",
                               "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket},
      dir_ / "pulse.out", dir_ / "pulse.err"));
  ASSERT_TRUE(WaitFor(socket)) << ReadText(dir_ / "pulse.err");
  // Everything started from here plays into the null sink and hears its monitor.
  ::setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
  ::setenv("PULSE_SINK", "radio", 1);
  ::setenv("PULSE_SOURCE", "radio.monitor", 1);
}

void RadioTest::TearDown() {
  for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
    (*it)->Signal(SIGTERM);
    (*it)->Wait(5);
  }
  processes_.clear();
  for (const char* name : {"PULSE_SERVER", "PULSE_SINK", "PULSE_SOURCE"}) ::unsetenv(name);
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

std::string RadioTest::StartRigctld() {
  rig_port_ = FreePort();
  processes_.push_back(std::make_unique<ChildProcess>(
      std::vector<std::string>{"/usr/bin/rigctld", "-m", "1", "-P", "RIG", "-T", "127.0.0.1", "-t", std::to_string(rig_port_)},
      dir_ / "rigctld.out", dir_ / "rigctld.err"));
  for (int i = 0; i < 300 && AskRigPtt() < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return "127.0.0.1:" + std::to_string(rig_port_);
}

int RadioTest::RigPtt() const {
  // A busy rigctld may drop a connection: asked again a few times.
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int ptt = AskRigPtt();
    if (ptt >= 0) return ptt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

int RadioTest::AskRigPtt() const {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(rig_port_));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int ptt = -1;
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::write(s, "t\n", 2) == 2) {
    char reply[64] = {};
    if (::read(s, reply, sizeof reply - 1) > 0) ptt = reply[0] - '0';
  }
  ::close(s);
  return ptt;
}

std::unique_ptr<ChildProcess> RadioTest::Korva(const std::vector<std::string>& args, const std::string& name) {
  std::vector<std::string> argv = {KORVA_BINARY_DIR "/bin/korva"};
  argv.insert(argv.end(), args.begin(), args.end());
  return std::make_unique<ChildProcess>(argv, dir_ / (name + ".out"), dir_ / (name + ".err"));
}

}  // namespace korva::test
