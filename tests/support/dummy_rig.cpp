#include "tests/support/dummy_rig.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace korva::test {

namespace {

constexpr const char* kRigctld = "/usr/bin/rigctld";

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

bool DummyRig::Available() { return std::filesystem::exists(kRigctld); }

DummyRig::DummyRig(const std::string& log_stem, bool keys) : port_(FreePort()) {
  std::vector<std::string> argv = {kRigctld, "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port_)};
  // Without PTT through CAT the dummy rig refuses every PTT change.
  if (keys) argv.insert(argv.end(), {"-P", "RIG"});
  process_ = std::make_unique<ChildProcess>(argv, log_stem + ".out", log_stem + ".err");
  for (int i = 0; i < 300 && AskPtt() < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

DummyRig::~DummyRig() {
  process_->Signal(SIGTERM);
  process_->Wait(5);
}

std::string DummyRig::Address() const { return "127.0.0.1:" + std::to_string(port_); }

int DummyRig::Ptt() const {
  for (int attempt = 0; attempt < 5; ++attempt) {
    const int ptt = AskPtt();
    if (ptt >= 0) return ptt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

int DummyRig::AskPtt() const {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port_));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int ptt = -1;
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::write(s, "t\n", 2) == 2) {
    char reply[64] = {};
    if (::read(s, reply, sizeof reply - 1) > 0) ptt = reply[0] - '0';
  }
  ::close(s);
  return ptt;
}

}  // namespace korva::test
