// Keying through a serial port's modem line, seen from the line: a change
// the port refuses is a failure, and giving up closes the port.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/pseudo_terminal.h"
#include "tools/converter/ptt.h"

namespace korva::test {
namespace {

struct Line {
  std::vector<bool> states;  // what the line was set to, in order
  bool refuse = false;
  bool closed = false;
};

class FakeLine final : public radio::ModemLine {
 public:
  explicit FakeLine(Line& line) : line_(line) {}
  bool Set(bool on, std::string& error) override {
    if (line_.refuse || line_.closed) {
      error = "Input/output error";
      return false;
    }
    line_.states.push_back(on);
    return true;
  }
  void Close() override { line_.closed = true; }

 private:
  Line& line_;
};

TEST(LinePtt, SetsTheLineSaysWhenItCannotAndClosesThePortAtTheEnd) {
  Line line;
  std::vector<std::string> log;
  {
    auto ptt = radio::MakeLinePtt(std::make_unique<FakeLine>(line), "RTS of /dev/ttyUSB0",
                                  [&](const std::string& s) { log.push_back(s); });
    EXPECT_TRUE(ptt->Set(true));
    EXPECT_TRUE(ptt->Set(false));
    line.refuse = true;
    EXPECT_FALSE(ptt->Set(true));
    EXPECT_FALSE(line.closed);
    ptt->GiveUp();
    EXPECT_TRUE(line.closed);
    line.refuse = false;
    EXPECT_FALSE(ptt->Set(false));  // a port given up stays closed
  }
  EXPECT_EQ(line.states, (std::vector<bool>{true, false}));
  EXPECT_EQ(log, (std::vector<std::string>{
                     "PTT on (RTS of /dev/ttyUSB0)", "PTT off (RTS of /dev/ttyUSB0)",
                     "PTT on refused: RTS of /dev/ttyUSB0: Input/output error",
                     "PTT: closing RTS of /dev/ttyUSB0 to drop the line",
                     "PTT off refused: RTS of /dev/ttyUSB0: Input/output error",
                     "PTT off refused: RTS of /dev/ttyUSB0: Input/output error"}));
}

TEST(LinePtt, ALineWithoutModemLinesCannotKey) {
  PseudoTerminal pty;  // a pseudo-terminal has no RTS or DTR
  ASSERT_TRUE(pty.Open());
  std::vector<std::string> log;
  std::string error;
  radio::PttOptions options;
  options.kind = "dtr:" + pty.slave_path();
  auto ptt = radio::MakePtt(options, [&](const std::string& s) { log.push_back(s); }, error);
  ASSERT_TRUE(ptt) << error;
  EXPECT_FALSE(ptt->Set(true));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "PTT off refused: DTR of " + pty.slave_path() + ": Inappropriate ioctl for device");
  EXPECT_EQ(log[1], "PTT on refused: DTR of " + pty.slave_path() + ": Inappropriate ioctl for device");
}

}  // namespace
}  // namespace korva::test
