// korva32 as a process: Ctrl+C (SIGINT) or SIGTERM must end it the way
// closing the main window does.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/pseudo_terminal.h"
#include "scratch_dir.h"

extern char** environ;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads from the converter's end until `count` bytes came or the time is up.
Bytes ReadAtLeast(int fd, std::size_t count, std::chrono::seconds limit) {
  Bytes got;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (got.size() < count && std::chrono::steady_clock::now() < end) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    unsigned char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) got.insert(got.end(), buffer, buffer + n);
  }
  return got;
}

bool WaitForExit(pid_t pid, int& status, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class Termination : public ::testing::TestWithParam<int> {};

TEST_P(Termination, StopsTheConverterAndWritesTheProfile) {
  korva::test::ScratchDir dir;
  korva::PseudoTerminal converter;
  ASSERT_TRUE(converter.Open());
  const std::string ini = dir / "KORVA32/KORVA32.ini";
  std::filesystem::create_directories(dir / "KORVA32");
  std::ofstream(ini) << "[Start]\nRufzeichen=DL0TST\nCOM=50\nMin. Bild=180\n";

  std::vector<std::string> env_strings = {"XDG_CONFIG_HOME=" + dir.path().string(), "QT_QPA_PLATFORM=offscreen",
                                          "KORVA_COM2=" + converter.slave_path()};
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> env;
  for (auto& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::string program = std::string(KORVA_BINARY_DIR) + "/bin/korva32";
  char* argv[] = {program.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data()), 0);
  int status = 0;
  bool exited = false;
  struct KillOnFailure {
    pid_t pid;
    int& status;
    bool& exited;
    ~KillOnFailure() {
      if (!exited) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
    }
  } guard{pid, status, exited};

  // RX on (6 bytes) and the M1 block (28 bytes) show that start-up is over.
  const Bytes started = ReadAtLeast(converter.master(), 34, std::chrono::seconds(30));
  ASSERT_EQ(started.size(), 34u);
  ::kill(pid, GetParam());

  exited = WaitForExit(pid, status, std::chrono::seconds(20));
  ASSERT_TRUE(exited);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadAtLeast(converter.master(), 2, std::chrono::seconds(2)), (Bytes{0xFF, 0x0F}));
  std::stringstream written;
  written << std::ifstream(ini).rdbuf();
  EXPECT_NE(written.str().find("FensterTx=400"), std::string::npos) << written.str();
  EXPECT_NE(written.str().find("M1=64508"), std::string::npos) << written.str();
}

INSTANTIATE_TEST_SUITE_P(Signals, Termination, ::testing::Values(SIGINT, SIGTERM));

}  // namespace
