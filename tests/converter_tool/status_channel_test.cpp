// korva-converter's status channel: readers connecting at any time learn
// its state at once and every change after; what readers send cannot hurt
// it; the socket goes with the converter.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "converter/converter_link.h"
#include "converter/converter_state.h"
#include "converter/modes.h"
#include "converter/process_values.h"
#include "converter/status_message.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

// A reader of the channel with a deadline on every wait.
class StatusClient {
 public:
  explicit StatusClient(const std::string& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~StatusClient() { ::close(fd_); }
  bool connected() const { return connected_; }
  bool ended() const { return ended_; }  // the converter closed the channel
  void Send(const std::string& bytes) { ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())); }

  // The next message, or nullopt when none comes within `seconds`.
  std::optional<status::Message> Next(double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pending_.empty()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      pollfd p{fd_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
      char buffer[4096];
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      ended_ = n <= 0;  // closed, or reset when the converter left lines of ours unread
      if (n <= 0) return std::nullopt;
      lines_.Feed({buffer, static_cast<std::size_t>(n)}, [this](std::string_view line) { pending_.emplace_back(line); });
    }
    const std::string line = pending_.front();
    pending_.pop_front();
    return status::Parse(line);
  }
  // Messages until a state that satisfies `wanted`.
  bool AwaitState(const std::function<bool(const status::ConverterState&)>& wanted) {
    while (const auto m = Next()) {
      if (m->kind == status::kStateKind && wanted(status::StateFrom(*m))) return true;
    }
    return false;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool ended_ = false;
  status::LineReader lines_;
  std::deque<std::string> pending_;
};

TEST(StatusChannelTest, ReadersLearnTheStateAtOnceAndEachChangeAfter) {
  ScratchDir dir;
  const std::string socket = dir / "status";
  ChildProcess converter({KORVA_BINARY_DIR "/bin/korva-converter", "--fast", "--status", socket, "--out", dir / "tx"},
                         "", dir / "converter.log", true);
  const std::string port = converter.FirstLine();
  ASSERT_FALSE(port.empty()) << ReadText(dir / "converter.log");

  StatusClient first(socket);
  ASSERT_TRUE(first.connected());
  const auto greeting = first.Next();
  ASSERT_TRUE(greeting);
  EXPECT_EQ(status::GreetingVersion(*greeting), status::kVersion);
  EXPECT_EQ(greeting->Text("program"), "korva-converter");
  const auto state = first.Next();
  ASSERT_TRUE(state);
  EXPECT_EQ(status::StateFrom(*state), status::ConverterState{});  // the demo converter, idle

  // What a reader sends that means nothing, or is far too long, is passed over.
  first.Send("no such kind=1\n\x01\x02 garbage\n" + std::string(status::kMaxLineBytes * 2, 'x') + "\n");

  ASSERT_TRUE(ComPort.Open(port));
  ASSERT_TRUE(WriteToConverter(kReceiveStartBlock));
  EXPECT_TRUE(first.AwaitState([](const status::ConverterState& s) { return s.receiving; }));
  StatusClient late(socket);
  ASSERT_TRUE(late.Next());
  const auto now = late.Next();
  ASSERT_TRUE(now);
  EXPECT_TRUE(status::StateFrom(*now).receiving);

  ASSERT_TRUE(WriteToConverter(kReceiveStopBlock));
  EXPECT_TRUE(late.AwaitState([](const status::ConverterState& s) { return !s.receiving; }));
  ComPort.Close();
  converter.Signal(SIGTERM);
  EXPECT_EQ(ExitCode(converter.Wait(10)), 0);
  EXPECT_FALSE(std::filesystem::exists(socket));
  while (first.Next()) {
  }
  EXPECT_TRUE(first.ended());
}

}  // namespace
}  // namespace korva::test
