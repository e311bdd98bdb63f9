// korva-converter itself, on its pseudo-terminal, driven through the
// program's own port and converter control.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "converter/converter_control.h"
#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "reference_link.h"
#include "tools/converter/picture_files.h"
#include "tools/converter/receive_stream.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

class ToolTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("korva_tool_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SetProfilePath((dir_ / "KORVA32.ini").string());
    WriteProfileInt("Start", "COM", '2');
  }
  void TearDown() override {
    ComPort.Close();
    Stop();
    ::unsetenv("KORVA_COM2");
    SetProfilePath("");
    fs::remove_all(dir_);
  }
  // Starts the tool and returns the first line it prints.
  std::string Start(std::vector<std::string> args) {
    int out[2];
    EXPECT_EQ(::pipe(out), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      std::vector<char*> argv{const_cast<char*>(KORVA_BINARY_DIR "/bin/korva-converter")};
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    return line;
  }
  int Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }
  Bytes ReadBytes(std::size_t n) {
    Bytes got(n);
    DWORD total = 0;
    for (int tries = 0; total < n && tries < 20; ++tries) {
      DWORD r = 0;
      if (!ComPort.ReadFile(got.data() + total, static_cast<DWORD>(n - total), &r)) break;
      total += r;
    }
    got.resize(total);
    return got;
  }

  fs::path dir_;
  pid_t pid_ = -1;
  MessageBoxRecorder boxes_;
};

TEST_F(ToolTest, SendsPicturesOnReceiveAndRebuildsATransmittedOne) {
  sim::Frame picture = sim::TestCard();
  for (int x = 0; x < 100; ++x) picture.at(x, 10, 2) = static_cast<std::uint8_t>(x);
  ASSERT_TRUE(sim::WritePicture((dir_ / "in.bmp").string(), picture));
  const std::string link = (dir_ / "port").string();
  const std::string path = Start({"--fast", "--type", "sc3", "--eprom", "a", "--out", (dir_ / "out").string(),
                                  "--link", link, "--interval", "0.2", (dir_ / "in.bmp").string()});
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(fs::read_symlink(link).string(), path);
  ::setenv("KORVA_COM2", link.c_str(), 1);

  ConverterControl control;
  ASSERT_TRUE(control.OpenComPort());
  control.OnMode(kModeM1);
  EPromSet = 0;

  // Transmit: the first byte, then 01 per line from the second on, then FF.
  const ModeParameters& m = kModes[kModeM1].params;
  ASSERT_TRUE(WriteToConverter(TransmitStartBlock(0)));
  EXPECT_EQ(ReadBytes(1).size(), 1u);
  Bytes replies;
  for (int line = 0; line < 256; ++line) {
    ASSERT_TRUE(WriteToConverter(EncodeLine(picture, line, m)));
    if (line > 0) {
      const Bytes r = ReadBytes(1);
      replies.insert(replies.end(), r.begin(), r.end());
    }
  }
  EXPECT_EQ(replies, Bytes(255, 0x01));
  EXPECT_EQ(ReadBytes(1), Bytes{0xFF});
  ASSERT_TRUE(WriteToConverter(kTransmitEndResumeBlock));

  // Receive (switched on by the end block): picture start, then 256 lines
  // of 1023 samples and a mark.
  const Bytes start = ReadBytes(1);
  ASSERT_EQ(start, Bytes{0xFF});
  const Bytes lines = ReadBytes(256 * 1024);
  ASSERT_EQ(lines.size(), 256u * 1024);
  EXPECT_EQ(lines, sim::PictureLines(picture, m, {}));

  std::vector<fs::path> written;
  for (const auto& e : fs::directory_iterator(dir_ / "out")) written.push_back(e.path());
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(fs::file_size(written[0]), 261174u);
  sim::Frame rebuilt;
  std::string error;
  ASSERT_TRUE(sim::ReadPicture(written[0].string(), rebuilt, error)) << error;
  EXPECT_EQ(rebuilt.at(40, 10, 2), TxSample(40));
  EXPECT_EQ(rebuilt.at(41, 10, 2), TxSample(41));
  EXPECT_EQ(rebuilt.at(200, 100, 1), TxSample(picture.at(200, 100, 1)));

  ComPort.Close();
  const int status = Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(ToolTest, TheProgramGoesOnWhenTheConverterVanishes) {
  const std::string path = Start({"--fast"});
  ASSERT_FALSE(path.empty());
  ::setenv("KORVA_COM2", path.c_str(), 1);
  ConverterControl control;
  ASSERT_TRUE(control.OpenComPort());
  control.OnReceive();
  EXPECT_EQ(ReadBytes(1), Bytes{0xFF});
  Stop();
  Bytes buffer(500);
  DWORD n = 0;
  EXPECT_FALSE(ComPort.ReadFile(buffer.data(), 500, &n) && n == 500);
  control.OnMode(kModeM1);
  control.OnReceive();
  EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"COM Write ERROR", "COM Write ERROR"}));
}

TEST_F(ToolTest, PicturesOfAnyFormatAndSizeAreFittedAsTheProgramFitsThem) {
  // 680 x 512 is 4:3: the whole-picture fit fills the frame with no bar.
  struct Case {
    const char* file;
    const char* colour;
    BYTE blue, green, red;
  };
  const Case cases[] = {{"red.bmp", "red", 0, 0, 255}, {"blue.tif", "blue", 255, 0, 0}, {"green.pcx", "lime", 0, 255, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string file = (dir_ / c.file).string();
    const std::string format = std::string(c.file).ends_with(".bmp") ? "BMP3:" : "";
    ASSERT_EQ(std::system(("convert -size 680x512 xc:" + std::string(c.colour) + " -type TrueColor -depth 8 " + format +
                           file + " 2>/dev/null").c_str()), 0);
    sim::Frame frame;
    std::string error;
    ASSERT_TRUE(sim::ReadPicture(file, frame, error)) << error;
    for (std::size_t i = 0; i < frame.bytes.size(); i += 3) {
      ASSERT_EQ(frame.bytes[i], c.blue) << i;
      ASSERT_EQ(frame.bytes[i + 1], c.green) << i;
      ASSERT_EQ(frame.bytes[i + 2], c.red) << i;
    }
  }
  sim::Frame frame;
  std::string error;
  EXPECT_FALSE(sim::ReadPicture((dir_ / "missing.jpg").string(), frame, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace korva::test
