// The status channel's lines: written and read back, refused when broken,
// cut out of a byte stream; the state and error messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/converter_state.h"
#include "converter/status_message.h"

namespace korva::status {
namespace {

TEST(StatusMessageTest, ValuesOfAnyBytesComeBackAsTheyWere) {
  Message m("state");
  m.Set("in", "USB Audio CODEC: - (hw:1,0)").Set("text", "50% = half\ttab\r\nnew line").Set("empty", "");
  m.Set("utf8", "Kanal Straße").Set("bytes", std::string("\0\x7f\xff", 3)).Set("rate", 48000);
  const std::string line = Format(m);
  ASSERT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_EQ(line.substr(0, 37), "state in=USB%20Audio%20CODEC:%20-%20(");
  const auto back = Parse(std::string_view(line).substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, m);
  EXPECT_EQ(back->Number("rate"), 48000);
  EXPECT_EQ(back->Text("missing", "x"), "x");
  // The same key again replaces its value.
  m.Set("rate", 44100);
  EXPECT_EQ(Parse(Format(m).substr(0, Format(m).size() - 1))->Number("rate"), 44100);
}

TEST(StatusMessageTest, BrokenLinesAreRefused) {
  const std::vector<std::string> broken = {
      "",
      " state",
      "State rx=1",
      "state rx",
      "state  rx=1",
      "state rx=1 ",
      "state =1",
      "state r_x=1",
      "state rx=a b",
      "state rx=%4",
      "state rx=%G0",
      "state rx=1=2",
      "state rx=\x01",
      std::string(kMaxNameBytes + 1, 'a'),
      "state " + std::string(kMaxNameBytes + 1, 'k') + "=1",
      "state v=" + std::string(kMaxLineBytes, 'x'),
  };
  for (const std::string& line : broken) EXPECT_FALSE(Parse(line)) << line;
  EXPECT_TRUE(Parse("state rx=1\r"));
  EXPECT_TRUE(Parse(std::string(kMaxNameBytes, 'a')));
}

TEST(StatusMessageTest, NumbersAndGreeting) {
  const Message m = *Parse("x a=12 b=-3 c=1.5 d= e=99999999999999999999");
  EXPECT_EQ(m.Number("a"), 12);
  EXPECT_EQ(m.Number("b"), -3);
  EXPECT_EQ(m.Number("c", 7), 7);
  EXPECT_EQ(m.Number("d", 7), 7);
  EXPECT_EQ(m.Number("e", 7), 7);
  EXPECT_EQ(GreetingVersion(Greeting("korva-converter", "1.0")), kVersion);
  EXPECT_FALSE(GreetingVersion(*Parse("state version=1")));
  EXPECT_FALSE(GreetingVersion(*Parse("korva-status program=x")));
}

TEST(StatusMessageTest, LineReaderCutsLinesAcrossReadsAndSkipsOverlongOnes) {
  LineReader reader;
  std::vector<std::string> lines;
  const auto take = [&](std::string_view line) { lines.emplace_back(line); };
  reader.Feed("korva-status version=1\nsta", take);
  reader.Feed("te rx=1\n\nerr", take);
  EXPECT_EQ(lines, (std::vector<std::string>{"korva-status version=1", "state rx=1", ""}));
  reader.Feed(std::string(kMaxLineBytes, 'x'), take);
  reader.Feed(std::string(kMaxLineBytes, 'x'), take);
  reader.Feed("\nerror what=ptt\n", take);
  EXPECT_EQ(reader.skipped(), 1u);
  EXPECT_EQ(lines.back(), "error what=ptt");
  EXPECT_EQ(lines.size(), 4u);
}

TEST(StatusMessageTest, StateAndErrorRoundTrip) {
  ConverterState state;
  state.input = "default";
  state.input_rate = 48000;
  state.output = "USB Audio";
  state.output_rate = 44100;
  state.output_lost = true;
  state.ptt = "rigctld:localhost:4532";
  state.receiving = true;
  state.keyed = true;
  const std::string line = Format(ToMessage(state));
  const auto back = Parse(line.substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, kStateKind);
  EXPECT_EQ(StateFrom(*back), state);
  // What an older converter leaves out reads as off and none.
  ConverterState receiving;
  receiving.receiving = true;
  EXPECT_EQ(StateFrom(*Parse("state rx=1 future=2")), receiving);

  const ConverterError error{"ptt", "rigctld: connection refused"};
  const std::string error_line = Format(ToMessage(error));
  EXPECT_EQ(ErrorFrom(*Parse(error_line.substr(0, error_line.size() - 1))), error);
}

}  // namespace
}  // namespace korva::status
