// korva send and korva receive against korva-converter on its
// pseudo-terminal: every mode with both converter types, and Ctrl+C in the
// middle of a transfer.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "converter/modes.h"
#include "test_pictures.h"
#include "tests/support/scratch_dir.h"
#include "tools/converter/picture_files.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

const std::string kKorva = KORVA_BINARY_DIR "/bin/korva";
const std::string kConverter = KORVA_BINARY_DIR "/bin/korva-converter";
const char* const kModeNames[kModeCount] = {"BW8", "BW16", "BW32", "BW64", "M1",  "M2",
                                            "S1",  "S2",   "DX",   "W120", "W180"};
constexpr int kInterrupted = 130;

class EndToEnd : public testing::Test {
 protected:
  void SetUp() override {
    // The program's settings stay out of it: "Min. Bild" is its default, 180.
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  // Starts the converter with its port linked at dir_/port.
  void StartConverter(std::vector<std::string> options) {
    std::vector<std::string> argv{kConverter, "--out", dir_ / "conv", "--link", Port(), "--interval", "0.2",
                                  "--pause", "0.2"};
    argv.insert(argv.end(), options.begin(), options.end());
    converter_ = std::make_unique<ChildProcess>(argv, "", dir_ / "conv.log", /*first_line=*/true);
    ASSERT_FALSE(converter_->FirstLine().empty());
  }
  std::string Port() const { return dir_ / "port"; }
  std::string ConverterLog() const { return ReadText(dir_ / "conv.log"); }
  // Runs korva with the arguments; returns its exit code and standard error.
  std::pair<int, std::string> Korva(std::vector<std::string> args, double seconds = 20) {
    args.insert(args.begin(), kKorva);
    ChildProcess korva(args, dir_ / "korva.out", dir_ / "korva.err");
    const int status = korva.Wait(seconds);
    return {ExitCode(status), ReadText(dir_ / "korva.err")};
  }

  ScratchDir dir_;
  std::unique_ptr<ChildProcess> converter_;
};


class EveryMode : public EndToEnd, public testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(EveryMode, APictureGoesOutAndComesBackPixelForPixel) {
  const auto [mode, sc3] = GetParam();
  const sim::Frame picture = BlockPicture(mode < kFirstColourMode);
  const std::string file = dir_ / "picture.bmp";
  ASSERT_TRUE(sim::WritePicture(file, picture));
  // The TQ converter here has EPROM set B, the SC3 converter set A.
  StartConverter({"--fast", "--type", sc3 ? "sc3" : "tq", "--eprom", sc3 ? "a" : "b", file});

  std::vector<std::string> send{"send", file, "--mode", kModeNames[mode], "--device", Port()};
  if (sc3) send.insert(send.end(), {"--sc3", "--eprom", "A"});
  const auto [sent, sendErr] = Korva(send);
  ASSERT_EQ(sent, 0) << sendErr << ConverterLog();
  EXPECT_NE(sendErr.find("line 256 of 256"), std::string::npos) << sendErr;
  const std::string lines = (kModes[mode].params.ModeFlags & kLineTwoLines) ? "129" : "256";
  const std::string log = ConverterLog();
  EXPECT_NE(log.find("transmission complete after " + lines + " lines"), std::string::npos) << log;
  EXPECT_EQ(log.find("came in the EPROM"), std::string::npos) << log;
  std::vector<fs::path> rebuilt;
  for (const auto& entry : fs::directory_iterator(dir_ / "conv")) rebuilt.push_back(entry.path());
  ASSERT_EQ(rebuilt.size(), 1u);
  sim::Frame frame;
  std::string error;
  ASSERT_TRUE(sim::ReadPicture(rebuilt[0], frame, error)) << error;
  EXPECT_TRUE(SameFrame(frame, picture));

  // With the SC3 a second picture too: its start ends the first thread, and
  // the next thread must begin as that start left things.
  const int pictures = sc3 ? 2 : 1;
  const auto [received, receiveErr] = Korva({"receive", "--mode", kModeNames[mode], "--device", Port(), "--out",
                                             dir_ / "rx", "--pictures", std::to_string(pictures)});
  ASSERT_EQ(received, 0) << receiveErr << ConverterLog();
  for (int n = 1; n <= pictures; ++n) {
    const std::string name = "Receive_" + std::to_string(n);
    EXPECT_TRUE(std::regex_search(receiveErr, std::regex(name + R"(    \( \d\d-[A-Z][a-z]{2}-\d{4} \d\d:\d\d \) -> )")))
        << receiveErr;
    ASSERT_TRUE(sim::ReadPicture(dir_ / ("rx/" + name + ".bmp"), frame, error)) << error;
    EXPECT_TRUE(SameFrame(frame, picture)) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Transfer, EveryMode, testing::Combine(testing::Range(0, kModeCount), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<int, bool>>& info) {
                           return std::string(kModeNames[std::get<0>(info.param)]) +
                                  (std::get<1>(info.param) ? "_SC3" : "_TQ");
                         });

// Waits until `text` appears in the file.
bool Appears(const std::string& path, const std::string& text, double seconds = 10) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (ReadText(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST_F(EndToEnd, CtrlCInTheMiddleOfASendingEndsItWithTheStopBlock) {
  const std::string file = dir_ / "picture.bmp";
  ASSERT_TRUE(sim::WritePicture(file, BlockPicture(false)));
  StartConverter({"--type", "sc3"});  // paced as the real link: 46 s for the picture
  ChildProcess korva({kKorva, "send", file, "--mode", "M1", "--device", Port(), "--sc3"}, dir_ / "korva.out",
                     dir_ / "korva.err");
  ASSERT_TRUE(Appears(dir_ / "korva.err", "line 4 of 256"));
  const auto stop = std::chrono::steady_clock::now();
  korva.Signal(SIGINT);
  const int status = korva.Wait(5);
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
  EXPECT_EQ(ExitCode(status), kInterrupted) << ReadText(dir_ / "korva.err");
  // The converter heard the stop block; with reception off, nothing more.
  ASSERT_TRUE(Appears(dir_ / "conv.log", "transmission stopped after"));
  const std::string log = ConverterLog();
  EXPECT_EQ(log.find("receive start", log.find("transmission stopped")), std::string::npos) << log;
}

TEST_F(EndToEnd, CtrlCInTheMiddleOfAReceptionSwitchesItOff) {
  StartConverter({});  // paced as the real link
  ChildProcess korva({kKorva, "receive", "--mode", "M1", "--device", Port(), "--out", dir_ / "rx"},
                     dir_ / "korva.out", dir_ / "korva.err");
  ASSERT_TRUE(Appears(dir_ / "korva.err", "Receive_1: line 3 of 256"));
  const auto stop = std::chrono::steady_clock::now();
  korva.Signal(SIGINT);
  const int status = korva.Wait(5);
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(1));
  EXPECT_EQ(ExitCode(status), 0) << ReadText(dir_ / "korva.err");
  EXPECT_TRUE(Appears(dir_ / "conv.log", "stop"));
  EXPECT_FALSE(fs::exists(dir_ / "rx/Receive_1.bmp"));  // far too short to keep
}

TEST_F(EndToEnd, TheArchiveGetsEachReceivedPictureAsAPng) {
  StartConverter({"--fast"});
  const auto [received, err] = Korva({"receive", "--mode", "S2", "--device", Port(), "--out", dir_ / "rx",
                                      "--pictures", "2", "--archive", dir_ / "archive"});
  ASSERT_EQ(received, 0) << err << ConverterLog();
  std::vector<fs::path> archived;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "archive")) archived.push_back(entry.path());
  std::sort(archived.begin(), archived.end());
  ASSERT_EQ(archived.size(), 2u);
  for (int n = 0; n < 2; ++n) {
    EXPECT_TRUE(std::regex_match(archived[n].filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_S2(_2)?\.png)")))
        << archived[n];
    EXPECT_EQ(CommandOutput("convert '" + archived[n].string() + "' -depth 8 rgb:-"),
              CommandOutput("convert '" + dir_ / ("rx/Receive_" + std::to_string(n + 1) + ".bmp") + "' -depth 8 rgb:-"))
        << n;
  }
}

// The last picture of an evening: no next picture start comes to end it.
TEST_F(EndToEnd, APictureIsKeptAsSoonAsItsLastLineIsIn) {
  const std::string file = dir_ / "picture.bmp";
  ASSERT_TRUE(sim::WritePicture(file, BlockPicture(false)));
  StartConverter({"--fast", "--interval", "600", file});
  const auto [received, err] = Korva({"receive", "--mode", "M2", "--device", Port(), "--out", dir_ / "rx",
                                      "--pictures", "1", "--archive", dir_ / "archive"});
  ASSERT_EQ(received, 0) << err << ConverterLog();
  sim::Frame frame;
  std::string error;
  ASSERT_TRUE(sim::ReadPicture(dir_ / "rx/Receive_1.bmp", frame, error)) << error;
  EXPECT_TRUE(SameFrame(frame, BlockPicture(false)));
  std::vector<fs::path> archived;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "archive")) archived.push_back(entry.path());
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_EQ(CommandOutput("convert '" + archived[0].string() + "' -depth 8 rgb:-"),
            CommandOutput("convert '" + dir_ / "rx/Receive_1.bmp" + "' -depth 8 rgb:-"));
}

// A picture with an FSK ID after it: the converter's status channel names
// its sender, in the output, the file and the archive.
TEST_F(EndToEnd, AnFskIdAfterThePictureNamesItsSender) {
  ASSERT_TRUE(sim::WritePicture(dir_ / "picture.bmp", BlockPicture(false)));
  const std::string encode = "cd '" + dir_.path().string() + "' && " + kKorva +
                             " encode picture.bmp --mode M1 -o air.wav --fsk-id DL1ABC/P >/dev/null 2>&1";
  ASSERT_EQ(std::system(encode.c_str()), 0);
  StartConverter({"--fast", "--wav-in", dir_ / "air.wav", "--status", dir_ / "status"});
  const auto [received, err] = Korva({"receive", "--mode", "M1", "--device", Port(), "--out", dir_ / "rx", "--pictures",
                                      "1", "--status", dir_ / "status", "--archive", dir_ / "archive"});
  ASSERT_EQ(received, 0) << err << ConverterLog();
  EXPECT_TRUE(std::regex_search(err, std::regex(R"(Receive_1    \( .+  de DL1ABC/P \) -> .*Receive_1_DL1ABC-P\.bmp)")))
      << err;
  EXPECT_TRUE(fs::exists(dir_ / "rx/Receive_1_DL1ABC-P.bmp"));
  EXPECT_FALSE(fs::exists(dir_ / "rx/Receive_1.bmp"));
  std::vector<std::string> archived;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "archive")) archived.push_back(entry.path().filename());
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_TRUE(archived[0].ends_with("_M1_DL1ABC-P.png")) << archived[0];
}

TEST_F(EndToEnd, CommandLinesThatCannotWorkAreRefused) {
  const std::string frame = dir_ / "frame.bmp";
  ASSERT_TRUE(sim::WritePicture(frame, BlockPicture(false)));
  // A 2 x 2 picture at 24 bits.
  const std::string small = dir_ / "small.bmp";
  std::vector<unsigned char> bmp = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
                                    0,   0,   1,  0, 24, 0};
  bmp.resize(70, 0);
  WriteBytes(small, bmp);
  const std::string nowhere = dir_ / "no/port";
  struct Case {
    std::vector<std::string> args;
    int exit;
    std::string says;
  };
  const Case cases[] = {
      {{"send", frame, "--mode", "M3", "--device", nowhere}, 2, "unknown mode"},
      {{"send", frame, "--device", nowhere}, 2, "--mode is required"},
      {{"send", frame, "--mode", "M1", "--port", "COM2", "--device", nowhere}, 2, "not both"},
      {{"send", frame, "--mode", "M1", "--eprom", "C", "--device", nowhere}, 2, "--eprom must be A or B"},
      {{"send", small, "--mode", "M1", "--device", nowhere}, 1, "is not a 340 x 256 picture"},
      {{"send", frame, "--mode", "M1", "--device", nowhere}, 1, "cannot open"},
      {{"receive", "--mode", "S1", "--device", nowhere}, 2, "--out is required"},
      {{"receive", "--mode", "S1", "--device", nowhere, "--out", dir_ / "rx", "--pictures", "0"}, 2, "--pictures"},
      {{"receive", "--mode", "S1", "--out", dir_ / "rx"}, 2, "no port chosen yet"},
  };
  for (const Case& c : cases) {
    const auto [exit, err] = Korva(c.args);
    EXPECT_EQ(exit, c.exit) << c.args[0] << " " << c.says << ": " << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

}  // namespace
}  // namespace korva::test
