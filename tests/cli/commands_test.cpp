// korva convert and korva info through the libraries, and how korva
// reports mistakes: exit codes and standard error.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "korva_program.h"
#include "tests/support/dib_pixels.h"
#include "tests/support/scratch_dir.h"

namespace korva::test {
namespace {

struct Result {
  int exitCode;
  std::string out, err;
};

// With a profile of the scratch directory's own (none unless a test writes
// config/KORVA32/KORVA32.ini), whatever the user's says.
Result Korva(const ScratchDir& dir, const std::string& arguments) {
  const std::string command = "cd '" + dir.path().string() + "' && XDG_CONFIG_HOME='" + (dir / "config") + "' " +
                              kKorva + " " + arguments + " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  auto text = [&](const char* name) {
    const auto bytes = ReadBytes(dir / name);
    return std::string(bytes.begin(), bytes.end());
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text("stdout.txt"), text("stderr.txt")};
}

TEST(KorvaConvert, WritesWhatImageMagickReadsBackUnchanged) {
  ScratchDir dir;
  RunCommand("convert -size 123x77 plasma:fractal -seed 4 -quality 85 '" + dir / "photo.jpg" + "'");
  const auto decoded = CommandOutput("convert '" + dir / "photo.jpg" + "' -depth 8 rgb:-");
  for (const std::string arguments :
       {"photo.jpg out.bmp", "photo.jpg out.tif --compression lzw --strip-kb 3", "photo.jpg out.tif --compression none",
        "photo.jpg out.tiff", "photo.jpg out.pcx --no-rle", "photo.jpg out.pcx", "photo.jpg out.png"}) {
    SCOPED_TRACE(arguments);
    const Result result = Korva(dir, "convert " + arguments);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string out = dir / arguments.substr(10, arguments.find(' ', 10) - 10);
    EXPECT_EQ(CommandOutput("convert '" + out + "' -depth 8 rgb:-"), decoded);
  }
}

TEST(KorvaInfo, ShowsTheFormatAndTheHeaderTheLibraryMade) {
  ScratchDir dir;
  RunCommand("convert -size 31x9 xc:gray -colorspace Gray '" + dir / "grey.jpg" + "'");
  const Result result = Korva(dir, "info grey.jpg");
  EXPECT_EQ(result.exitCode, 0);
  for (const char* line : {"format: JPEG\n", "biWidth: 31\n", "biHeight: 9\n", "biBitCount: 8\n", "biClrUsed: 256\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
  }
}

TEST(Korva, MistakesGoToStandardErrorWithAnExitCode) {
  ScratchDir dir;
  WriteBytes(dir / "junk.pcx", std::vector<unsigned char>(200, 7));
  RunCommand("convert -size 8x8 xc:red BMP3:'" + dir / "red.bmp" + "'");
  struct Case {
    std::string arguments;
    int exitCode;
    std::string error;  // a part of standard error
  };
  const Case cases[] = {
      {"", 2, "Usage: korva COMMAND"},
      {"paint x", 2, "unknown command \"paint\""},
      {"frame red.bmp", 2, "too few arguments"},
      {"frame red.bmp out.bmp --fit all", 2, "--fit must be whole, crop or stretch"},
      {"frame red.bmp out.bmp --colour", 2, "unknown option --colour"},
      {"convert red.bmp out.gif", 2, "OUT must end in .bmp, .tif, .pcx or .png"},
      {"convert red.bmp out.pcx --compression lzw", 2, "--compression and --strip-kb are for TIFF"},
      {"convert red.bmp out.tif --strip-kb 0", 2, "--strip-kb must be a number from 1 to 65535"},
      {"frame junk.pcx out.bmp", 1, "KORVA32: No PCX File"},
      {"frame red.bmp out.tif", 1, "KORVA32: Falsches Fileformat"},
      {"info missing.bmp", 1, "KORVA32: Not a BMP File!"},
      {"frame red.bmp out.bmp", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Korva(dir, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
    if (c.error.empty()) {
      EXPECT_EQ(result.err, "");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "out.tif"));
  EXPECT_EQ(ReadBytes(dir / "out.bmp").size(), 261174u);
}

TEST(KorvaEncodeDecode, APictureComesBackFromItsAudioAsBmpAndPng) {
  ScratchDir dir;
  RunCommand("convert -size 400x300 gradient:red-blue '" + dir / "photo.jpg" + "'");
  ASSERT_EQ(Korva(dir, "frame photo.jpg framed.bmp").exitCode, 0);
  const Result encoded = Korva(dir, "encode photo.jpg --mode M2 -o m2.flac --rate 11025");
  ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
  const Result decoded = Korva(dir, "decode m2.flac --out received");
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_NE(decoded.err.find("Receive_1: Martin M2"), std::string::npos) << decoded.err;
  const auto framed = CommandOutput("convert '" + dir / "framed.bmp" + "' -depth 8 rgb:-");
  const auto bmp = CommandOutput("convert '" + dir / "received/Receive_1.bmp" + "' -depth 8 rgb:-");
  const auto png = CommandOutput("convert '" + dir / "received/Receive_1.png" + "' -depth 8 rgb:-");
  EXPECT_EQ(bmp, png);
  ASSERT_EQ(bmp.size(), framed.size());
  double error = 0;
  for (std::size_t i = 0; i < bmp.size(); ++i) error += std::abs(int(bmp[i]) - int(framed[i]));
  EXPECT_LT(error / static_cast<double>(bmp.size()), 4);
  // The numbers in use are passed over.
  EXPECT_EQ(Korva(dir, "decode m2.flac --out received --mode M2").exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "received/Receive_2.png"));
}

TEST(KorvaEncodeDecode, RobotAndPdPicturesComeBackAtTheSizeTheyWereSentIn) {
  ScratchDir dir;
  RunCommand("convert -size 400x300 gradient:red-blue '" + dir / "photo.jpg" + "'");
  ASSERT_EQ(Korva(dir, "frame photo.jpg framed.bmp").exitCode, 0);
  const Result encoded = Korva(dir, "encode photo.jpg --mode R36 -o r36.wav --rate 11025");
  ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
  const Result decoded = Korva(dir, "decode r36.wav --out received --archive archive");
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  EXPECT_NE(decoded.err.find("Receive_1: Robot 36"), std::string::npos) << decoded.err;
  EXPECT_EQ(ReadBytes(dir / "received/Receive_1.bmp").size(), 261174u);
  const auto size = CommandOutput("identify -format %wx%h '" + dir / "received/Receive_1.png" + "'");
  EXPECT_EQ(std::string(size.begin(), size.end()), "320x240");
  // The frame sent comes back, enlarged to the frame again.
  const auto framed = CommandOutput("convert '" + dir / "framed.bmp" + "' -depth 8 rgb:-");
  const auto bmp = CommandOutput("convert '" + dir / "received/Receive_1.bmp" + "' -depth 8 rgb:-");
  ASSERT_EQ(bmp.size(), framed.size());
  double error = 0;
  for (std::size_t i = 0; i < bmp.size(); ++i) error += std::abs(int(bmp[i]) - int(framed[i]));
  EXPECT_LT(error / static_cast<double>(bmp.size()), 4);
  // The archive keeps it at its size, named with its mode.
  std::vector<std::filesystem::path> archived;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "archive")) archived.push_back(entry.path());
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_TRUE(std::regex_match(archived[0].filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_R36\.png)")));
  EXPECT_EQ(CommandOutput("convert '" + archived[0].string() + "' -depth 8 rgb:-"),
            CommandOutput("convert '" + dir / "received/Receive_1.png" + "' -depth 8 rgb:-"));
}

TEST(KorvaEncodeDecode, TheSendersCallSignFollowsThePictureAndNamesIt) {
  ScratchDir dir;
  RunCommand("convert -size 400x300 gradient:red-blue '" + dir / "photo.jpg" + "'");
  std::filesystem::create_directories(dir.path() / "config/KORVA32");
  const auto profile = [&](const std::string& lines) {
    const std::string text = "[Start]\nRufzeichen=dl1abc/p\n" + lines;
    WriteBytes(dir / "config/KORVA32/KORVA32.ini", std::vector<unsigned char>(text.begin(), text.end()));
  };
  const struct {
    std::string options, profile;
    std::string sender;  // "": no ID
  } cases[] = {
      {"", "", "DL1ABC/P"},                       // the station's own call sign, upper case
      {"--fsk-id k1abc", "", "K1ABC"},
      {"--fsk-id none", "", ""},
      {"", "FSK-ID=0\n", ""},                    // switched off in the program
      {"--fsk-id VK4/DL1ABC", "FSK-ID=0\n", "VK4/DL1ABC"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options + " " + c.profile);
    profile(c.profile);
    const Result encoded = Korva(dir, "encode photo.jpg --mode BW8 -o bw8.wav --rate 8000 " + c.options);
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    EXPECT_EQ(encoded.err.find("FSK ID " + c.sender) != std::string::npos, !c.sender.empty()) << encoded.err;
    const Result decoded = Korva(dir, "decode bw8.wav --out received");
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    const std::string name = "Receive_" + std::to_string(++number);
    std::string file = name;
    if (!c.sender.empty()) {
      EXPECT_NE(decoded.err.find(name + ": from " + c.sender + " (FSK ID at "), std::string::npos) << decoded.err;
      file += "_" + std::regex_replace(c.sender, std::regex("/"), "-");
    } else {
      EXPECT_EQ(decoded.err.find("FSK ID"), std::string::npos) << decoded.err;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / ("received/" + file + ".bmp"))) << decoded.err;
    EXPECT_TRUE(std::filesystem::exists(dir / ("received/" + file + ".png")));
  }
  const Result refused = Korva(dir, "encode photo.jpg --mode BW8 -o x.wav --fsk-id DL1ABC/MMXX");
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("--fsk-id takes a call sign of up to 10 characters"), std::string::npos) << refused.err;
}

TEST(KorvaEncodeDecode, Refusals) {
  ScratchDir dir;
  RunCommand("convert -size 8x8 xc:red BMP3:'" + dir / "red.bmp" + "'");
  RunCommand("sox -n -r 8000 '" + dir / "silence.wav" + "' trim 0 3");
  RunCommand("sox -n -r 4000 '" + dir / "slow.wav" + "' trim 0 1");
  WriteBytes(dir / "text.wav", std::vector<unsigned char>(100, 'x'));
  // A header that claims 20 MHz over three seconds of samples.
  std::vector<unsigned char> wav = ReadBytes(dir / "silence.wav");
  ASSERT_GT(wav.size(), 32u);
  for (int i = 0; i < 4; ++i) wav[24 + i] = static_cast<unsigned char>(20'000'000u >> (8 * i));
  for (int i = 0; i < 4; ++i) wav[28 + i] = static_cast<unsigned char>(40'000'000u >> (8 * i));
  WriteBytes(dir / "fast.wav", wav);
  const struct {
    std::string arguments;
    int exitCode;
    std::string error;
  } cases[] = {
      {"encode red.bmp --mode M1", 2, "-o OUT is required"},
      {"encode red.bmp --mode M7 -o a.wav", 2, "unknown mode \"M7\""},
      {"encode red.bmp --mode PD7 -o a.wav", 2, "M1 M2 S1 S2 DX W120 W180 BW8 BW16 BW32 BW64 R36 R72 PD50"},
      {"send red.bmp --mode PD120 --device /dev/null", 2, "the converter box has no mode \"PD120\""},
      {"encode red.bmp --mode M1 -o a.wav --rate 4000", 2, "--rate must be 8000 to 192000"},
      {"decode silence.wav", 2, "--out is required"},
      {"decode text.wav --out x", 1, "cannot read"},
      {"decode slow.wav --out x", 1, "sample rate 4000 Hz is outside 8000 to 384000 Hz"},
      {"decode fast.wav --out x", 1, "sample rate 20000000 Hz is outside 8000 to 384000 Hz"},
      {"decode silence.wav --out x", 1, "no picture in silence.wav (a picture without VIS needs --mode)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result result = Korva(dir, c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.error), std::string::npos) << result.err;
  }
}

TEST(KorvaEncodeDecode, ArchiveGetsEachDecodedPictureAsTheProgramArchivesIt) {
  ScratchDir dir;
  RunCommand("convert -size 400x300 gradient:green-yellow '" + dir / "photo.jpg" + "'");
  ASSERT_EQ(Korva(dir, "encode photo.jpg --mode S1 -o s1.wav --rate 11025").exitCode, 0);
  const Result decoded = Korva(dir, "decode s1.wav --out received --archive archive");
  ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
  std::vector<std::filesystem::path> archived;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "archive")) archived.push_back(entry.path());
  ASSERT_EQ(archived.size(), 1u);
  EXPECT_TRUE(std::regex_match(archived[0].filename().string(), std::regex(R"(\d{4}-\d\d-\d\d_\d{6}_S1\.png)")))
      << archived[0];
  EXPECT_EQ(CommandOutput("convert '" + archived[0].string() + "' -depth 8 rgb:-"),
            CommandOutput("convert '" + dir / "received/Receive_1.bmp" + "' -depth 8 rgb:-"));
}

}  // namespace
}  // namespace korva::test
