// korva-converter itself, on its pseudo-terminal, driven through the
// program's own port and converter control.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>

#include "converter/converter_control.h"
#include "converter/converter_link.h"
#include "converter/process_values.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "reference_link.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"
#include "sstv/audio_file.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"
#include "tools/converter/picture_files.h"
#include "tools/converter/receive_stream.h"

namespace korva::test {
namespace {

namespace fs = std::filesystem;

class ToolTest : public testing::Test {
 protected:
  void SetUp() override {
    SetProfilePath(dir_ / "KORVA32.ini");
    WriteProfileInt("Start", "COM", '2');
  }
  void TearDown() override {
    ComPort.Close();
    Stop();
    ::unsetenv("KORVA_COM2");
    SetProfilePath("");
  }
  // Starts the tool and returns the first line it prints.
  std::string Start(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {KORVA_BINARY_DIR "/bin/korva-converter"};
    argv.insert(argv.end(), args.begin(), args.end());
    converter_.emplace(argv, "", dir_ / "converter.log", true);
    return converter_->FirstLine();
  }
  // Stops it as SIGTERM does and returns its exit status (-1 when none).
  int Stop() {
    if (!converter_) return -1;
    converter_->Signal(SIGTERM);
    const int status = converter_->Wait(10);
    converter_.reset();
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

  ScratchDir dir_;
  std::optional<ChildProcess> converter_;
  MessageBoxRecorder boxes_;
};

TEST_F(ToolTest, SendsPicturesOnReceiveAndRebuildsATransmittedOne) {
  sim::Frame picture = sim::TestCard();
  for (int x = 0; x < 100; ++x) picture.at(x, 10, 2) = static_cast<std::uint8_t>(x);
  ASSERT_TRUE(sim::WritePicture(dir_ / "in.bmp", picture));
  const std::string link = dir_ / "port";
  const std::string path = Start({"--fast", "--type", "sc3", "--eprom", "a", "--out", dir_ / "out",
                                  "--link", link, "--interval", "0.2", dir_ / "in.bmp"});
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
  for (const auto& e : fs::directory_iterator(dir_.path() / "out")) written.push_back(e.path());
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
    const std::string file = dir_ / c.file;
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
  EXPECT_FALSE(sim::ReadPicture(dir_ / "missing.jpg", frame, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ToolTest, ARecordingIsReceivedAsItsLinesComeInTheAudio) {
  // Eight seconds of black and white: the selected mode, whatever the VIS.
  const sstv::Audio recording{sstv::Modulator(0, 11025).Picture(sim::TestCard().bytes), 11025};
  std::string error;
  ASSERT_TRUE(sstv::WriteAudio(dir_ / "rec.wav", recording, error)) << error;
  // The stream of the file as the converter reads it, in its 16 bits.
  sstv::Audio heard;
  ASSERT_TRUE(sstv::ReadAudio(dir_ / "rec.wav", heard, error)) << error;
  const Bytes expected = sstv::DemodulateToStream(heard.samples, heard.rate, 0);
  ASSERT_EQ(expected.size(), 1u + 128 * 171);

  const std::string path = Start({"--wav-in", dir_ / "rec.wav", "--pause", "0"});
  ASSERT_FALSE(path.empty());
  ::setenv("KORVA_COM2", path.c_str(), 1);
  ConverterControl control;
  ASSERT_TRUE(control.OpenComPort());
  control.OnMode(0);
  const auto start = std::chrono::steady_clock::now();
  control.OnReceive();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  // The picture start after header and frame pulse (0.94 s), each line
  // mark when its line has been heard (62.5 ms a line). Only the lower
  // bounds are checked: on a loaded machine the bytes may come later, but
  // never before the audio that carries them has been played.
  EXPECT_EQ(ReadBytes(1), Bytes{0xFF});
  EXPECT_GE(seconds(), 0.94 - 0.05);
  const Bytes lines = ReadBytes(3 * 171);
  EXPECT_EQ(lines, Bytes(expected.begin() + 1, expected.begin() + 1 + 3 * 171));
  EXPECT_GE(seconds(), 0.94 + 3 * 0.0625 - 0.05);
}

TEST_F(ToolTest, ARecordingAtARateTheDemodulatorCannotTakeIsRefused) {
  const sstv::Audio recording{std::vector<float>(8000), 8000};
  std::string error;
  ASSERT_TRUE(sstv::WriteAudio(dir_ / "rec.wav", recording, error)) << error;
  std::vector<unsigned char> wav = korva::test::ReadBytes(dir_ / "rec.wav");
  for (int i = 0; i < 4; ++i) wav[24 + i] = static_cast<unsigned char>(500'000u >> (8 * i));
  WriteBytes(dir_ / "rec.wav", wav);
  EXPECT_EQ(Start({"--wav-in", dir_ / "rec.wav"}), "");
  EXPECT_EQ(ExitCode(converter_->Wait(10)), 1);
  converter_.reset();
  EXPECT_NE(ReadText(dir_ / "converter.log").find("sample rate 500000 Hz is outside 8000 to 384000 Hz"),
            std::string::npos);
}

TEST_F(ToolTest, TransmittedPicturesAreAlsoWrittenAsSstvAudio) {
  const sim::Frame picture = sim::TestCard();
  const std::string path = Start({"--fast", "--out", dir_ / "out", "--wav-out", dir_ / "wav"});
  ASSERT_FALSE(path.empty());
  ::setenv("KORVA_COM2", path.c_str(), 1);
  ConverterControl control;
  ASSERT_TRUE(control.OpenComPort());
  control.OnMode(7);  // S2
  const ModeParameters& m = kModes[7].params;
  ASSERT_TRUE(WriteToConverter(TransmitStartBlock(1)));
  EXPECT_EQ(ReadBytes(1).size(), 1u);
  for (int line = 0; line < 256; ++line) {
    ASSERT_TRUE(WriteToConverter(EncodeLine(picture, line, m)));
    if (line > 0) {
      ASSERT_EQ(ReadBytes(1), Bytes{0x01});
    }
  }
  ASSERT_TRUE(WriteToConverter(kTransmitEndStopBlock));
  std::vector<fs::path> written;
  for (int tries = 0; written.empty() && tries < 100; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (fs::exists(dir_.path() / "wav")) {
      for (const auto& e : fs::directory_iterator(dir_.path() / "wav")) written.push_back(e.path());
    }
  }
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].extension(), ".wav");
  sstv::Audio audio;
  std::string error;
  ASSERT_TRUE(sstv::ReadAudio(written[0].string(), audio, error)) << error;
  // Its VIS says S2, and it carries the picture.
  const Received heard = DecodeStream(sstv::DemodulateToStream(audio.samples, audio.rate), m);
  const Received sent = DecodeStream(sim::PictureLines(picture, m, {}), m);
  EXPECT_EQ(heard.stored, sent.stored);
  double error_sum = 0;
  for (std::size_t i = 0; i < sent.frame.bytes.size(); ++i) {
    error_sum += std::abs(int(heard.frame.bytes[i]) - int(sent.frame.bytes[i]));
  }
  EXPECT_LT(error_sum / static_cast<double>(sent.frame.bytes.size()), 6);
}

}  // namespace
}  // namespace korva::test
