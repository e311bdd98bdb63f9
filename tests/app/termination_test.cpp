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
#include <filesystem>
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

// korva32 started on the scratch folder's settings and runtime folder
// (each program its own, so that programs of tests running beside each
// other are not one program per user).
pid_t StartKorva32(const korva::test::ScratchDir& dir, const std::vector<std::string>& args,
                   const std::vector<std::string>& extra_env) {
  const std::string run = dir / "run";
  std::filesystem::create_directories(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  std::vector<std::string> env_strings = {"XDG_CONFIG_HOME=" + dir.path().string(), "XDG_RUNTIME_DIR=" + run,
                                          "QT_QPA_PLATFORM=offscreen"};
  env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  std::vector<char*> env;
  for (auto& s : env_strings) env.push_back(s.data());
  env.push_back(nullptr);
  std::vector<std::string> argv_strings = {std::string(KORVA_BINARY_DIR) + "/bin/korva32"};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return -1;
  return pid;
}

// Kills the program when the test leaves before it has ended.
struct KillOnFailure {
  pid_t pid;
  int& status;
  bool& exited;
  ~KillOnFailure() {
    if (!exited) ::kill(pid, SIGKILL), ::waitpid(pid, &status, 0);
  }
};

class Termination : public ::testing::TestWithParam<int> {};

TEST_P(Termination, StopsTheConverterAndWritesTheProfile) {
  korva::test::ScratchDir dir;
  korva::PseudoTerminal converter;
  ASSERT_TRUE(converter.Open());
  const std::string ini = dir / "KORVA32/KORVA32.ini";
  std::filesystem::create_directories(dir / "KORVA32");
  std::ofstream(ini) << "[Start]\nRufzeichen=DL0TST\nCOM=50\nMin. Bild=180\n";
  const pid_t pid = StartKorva32(dir, {}, {"KORVA_COM2=" + converter.slave_path()});
  ASSERT_GT(pid, 0);
  int status = 0;
  bool exited = false;
  const KillOnFailure guard{pid, status, exited};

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

TEST(OneProgramPerUser, ASecondStartHandsItsFilesToTheFirstAndEnds) {
  korva::test::ScratchDir dir;
  korva::PseudoTerminal converter;
  ASSERT_TRUE(converter.Open());
  const std::string ini = dir / "KORVA32/KORVA32.ini";
  std::filesystem::create_directories(dir / "KORVA32");
  std::ofstream(ini) << "[Start]\nRufzeichen=DL0TST\nCOM=50\nMin. Bild=180\n";
  const std::vector<std::string> env = {"KORVA_COM2=" + converter.slave_path()};
  const pid_t first = StartKorva32(dir, {}, env);
  ASSERT_GT(first, 0);
  int status = 0;
  bool exited = false;
  const KillOnFailure guard{first, status, exited};
  ASSERT_EQ(ReadAtLeast(converter.master(), 34, std::chrono::seconds(30)).size(), 34u);

  // A picture named relative to the second program's folder.
  const std::string picture = dir / "picture.bmp";
  {
    std::ofstream bmp(picture, std::ios::binary);
    const unsigned char header[54] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                      0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0};
    bmp.write(reinterpret_cast<const char*>(header), sizeof header);
    bmp.write("\xff\x00\x00\x00", 4);
  }
  const std::string old_dir = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const pid_t second = StartKorva32(dir, {"--open", "picture.bmp"}, env);
  std::filesystem::current_path(old_dir);
  ASSERT_GT(second, 0);
  int second_status = 0;
  ASSERT_TRUE(WaitForExit(second, second_status, std::chrono::seconds(30)));
  EXPECT_TRUE(WIFEXITED(second_status) && WEXITSTATUS(second_status) == 0) << second_status;

  // The first opened it: its recent-file list, written at the end, has it.
  ::kill(first, SIGTERM);
  exited = WaitForExit(first, status, std::chrono::seconds(20));
  ASSERT_TRUE(exited);
  std::stringstream written;
  written << std::ifstream(ini).rdbuf();
  EXPECT_NE(written.str().find("File1=" + picture + "\n"), std::string::npos) << written.str();
}

}  // namespace
