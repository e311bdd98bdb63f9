// The status channel's lines: written and read back, refused when broken,
// cut out of a byte stream; the state and error messages; pictures' rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/converter_state.h"
#include "converter/picture_messages.h"
#include "converter/status_message.h"
#include "converter/tuning_messages.h"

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
  state.picture = "PD120";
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

Message ThroughALine(const Message& m) {
  const std::string line = Format(m);
  EXPECT_LE(line.size(), kMaxLineBytes + 1);
  return Parse(line.substr(0, line.size() - 1)).value_or(Message("broken"));
}

// The widest picture of any mode, cut into messages that each fit a line,
// comes back whole: every byte value, every length of data.
TEST(StatusMessageTest, RowsOfAnyPictureComeBackWhole) {
  constexpr int kWidth = 800, kHeight = 616;
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(kWidth) * kHeight * 3);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
  std::vector<std::uint8_t> back(picture.size());
  int next = 0;
  for (const Message& m : RowMessages(0, kHeight, kWidth, picture)) {
    const auto rows = RowsFrom(ThroughALine(m));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->first, next);
    next += rows->count;
    std::copy(rows->bgr.begin(), rows->bgr.end(), back.begin() + static_cast<std::ptrdiff_t>(rows->first) * kWidth * 3);
  }
  EXPECT_EQ(next, kHeight);
  EXPECT_EQ(back, picture);
  for (std::size_t n = 0; n < 7; ++n) {
    const std::vector<std::uint8_t> bytes(picture.begin(), picture.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_EQ(ThroughALine(Message("x").SetBytes("data", bytes)).Bytes("data"), bytes) << n;
  }
}

TEST(StatusMessageTest, RowsThatDoNotAddUpAreRefused) {
  for (const char* line : {"rows first=0 count=1 width=1 data=AAAA", "rows first=0 count=2 width=1 data=AAAA",
                           "rows first=-1 count=1 width=1 data=AAAA", "rows first=0 count=0 width=1 data=",
                           "rows first=0 count=1 width=1 data=AAA", "rows first=0 count=1 width=1 data=A%3DAA",
                           "rows first=0 count=1 width=1 data=AA*A", "rows first=0 count=1 width=1",
                           "rows first=0 count=1 width=99999 data=AAAA"}) {
    const auto m = Parse(line);
    ASSERT_TRUE(m) << line;
    EXPECT_EQ(RowsFrom(*m).has_value(), line == std::string("rows first=0 count=1 width=1 data=AAAA")) << line;
  }
}

TEST(StatusMessageTest, PictureAndModeMessagesRoundTrip) {
  const PictureInfo info{"PD120", 95, 640, 496, true};
  EXPECT_EQ(PictureInfoFrom(ThroughALine(ToMessage(info))), info);
  const PictureEnd end{"R36", 240};
  EXPECT_EQ(PictureEndFrom(ThroughALine(ToMessage(end))), end);
  const ModeSelection selection{"PD290", "M1"};
  EXPECT_EQ(ModeSelectionFrom(ThroughALine(ToMessage(selection))), selection);
  EXPECT_EQ(ReceiveModesFrom(ThroughALine(ToMessage(ReceiveModes{false}))), ReceiveModes{false});
  // Sizes beyond any mode read as none.
  EXPECT_EQ(PictureInfoFrom(*Parse("picture mode=X vis=300 width=100000 height=-5")), (PictureInfo{"X", -1, 0, 0, false}));
}

TEST(StatusMessageTest, TuningRoundTripAndWhatBrokenFieldsReadAs) {
  Tuning tuning;
  tuning.level_db = -23.4;
  tuning.peak_db = -0.5;
  tuning.clipped = 12;
  tuning.snr_db = 9.5;
  tuning.offset_hz = -81.2;
  tuning.sync = 0.87;
  tuning.mode = "PD120";
  tuning.line = 17;
  tuning.lines = 496;
  tuning.bin_hz = 10;
  tuning.spectrum_db = {-120, -119.5, -60, 0, 7.5};
  const std::string line = Format(ToMessage(tuning));
  const auto back = Parse(line.substr(0, line.size() - 1));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->kind, kTuningKind);
  EXPECT_EQ(TuningFrom(*back), tuning);
  // Beyond the bins' range they are cut to it; without an SNR none is read.
  tuning.spectrum_db = {-200, 50};
  tuning.snr_db.reset();
  const Tuning clipped = TuningFrom(ToMessage(tuning));
  EXPECT_EQ(clipped.spectrum_db, (std::vector<float>{-120, 7.5}));
  EXPECT_FALSE(clipped.snr_db);
  // Broken fields read as nothing rather than as something wrong.
  const Tuning broken = TuningFrom(*Parse("tuning level=x snr=1e999 sync=250 line=-3 bins=AA*A"));
  EXPECT_EQ(broken.level_db, 0);
  EXPECT_FALSE(broken.snr_db);
  EXPECT_EQ(broken.sync, 1.0);
  EXPECT_EQ(broken.line, 0);
  EXPECT_TRUE(broken.spectrum_db.empty());
  EXPECT_TRUE(TuningFrom(*Parse("tuning bins=AAA")).spectrum_db.empty());

  const PictureStartRequest start{"R36"};
  EXPECT_EQ(PictureStartRequestFrom(ToMessage(start)), start);
}

}  // namespace
}  // namespace korva::status
