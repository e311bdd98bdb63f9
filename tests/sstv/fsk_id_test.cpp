// The FSK ID: call signs as it carries them, its symbols against the
// published example, and its way from modulator to detector clean, in
// noise, off tune, damaged, and after pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/modes.h"
#include "sstv/fsk_id.h"
#include "sstv/mode_timing.h"
#include "sstv/modulator.h"
#include "sstv/receive_stream_builder.h"
#include "tests/sstv/sstv_test_support.h"

namespace korva::test {
namespace {

using sstv::FskIdDetector;
using sstv::ReceivedFskId;

constexpr double kLead = 0.3;  // seconds of silence before an ID

std::vector<float> Silence(double seconds, int rate) {
  return std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f);
}

// An ID alone, with silence around it.
std::vector<float> IdAudio(const std::string& call, int rate) {
  std::vector<float> audio = Silence(kLead, rate);
  sstv::Modulator(sstv::kRobot36, rate, kAmplitude).FskId(call, audio);
  const std::vector<float> after = Silence(0.3, rate);
  audio.insert(audio.end(), after.begin(), after.end());
  return audio;
}

// Fed as a sound card gives it, a block at a time.
std::vector<ReceivedFskId> Detect(const std::vector<float>& audio, int rate) {
  FskIdDetector detector(rate);
  std::vector<ReceivedFskId> ids;
  constexpr std::size_t kBlock = 1000;
  for (std::size_t at = 0; at < audio.size(); at += kBlock) {
    const std::size_t n = std::min(kBlock, audio.size() - at);
    for (ReceivedFskId& id : detector.Feed(std::span(audio).subspan(at, n))) ids.push_back(std::move(id));
  }
  return ids;
}

std::vector<std::string> Calls(const std::vector<ReceivedFskId>& ids) {
  std::vector<std::string> calls;
  for (const ReceivedFskId& id : ids) calls.push_back(id.call);
  return calls;
}

// Where the checksum of an ID that began `start` seconds in ends.
double ChecksumEnd(const std::string& call, double start) {
  return start + (sstv::kFskIdLeaderMs + sstv::kFskIdGuardMs) / 1000 +
         static_cast<double>(call.size() + 4) * 6 * sstv::kFskIdBitMs / 1000;
}

TEST(SstvFskId, CallSignsAsTheIdCarriesThem) {
  const struct {
    const char* profile;
    const char* sent;
  } cases[] = {
      {"dl1abc/p", "DL1ABC/P"},   {" DL1ABC ", "DL1ABC"},    {"#DL1ABC", "DL1ABC"},
      {"VK4/DL1ABC", "VK4/DL1ABC"}, {"DL1ABC/MMX", "DL1ABC/MMX"},
      {"DL1ABC/MMXX", ""},          // eleven characters
      {"*****", ""},  {"", ""},  {"#", ""},
      {"DL1!", ""},                 // "!" would be the end mark
      {"DL\xc3\x84X", ""},          // no code beyond ASCII
      {"DL_1", "DL_1"},
  };
  for (const auto& c : cases) EXPECT_EQ(sstv::FskIdCallSign(c.profile), c.sent) << c.profile;
}

TEST(SstvFskId, SymbolsOfThePublishedExample) {
  // The example in the format's description: JL1HIS.
  EXPECT_EQ(sstv::FskIdSymbols("JL1HIS"),
            (std::vector<std::uint8_t>{0x20, 0x2A, 0x2A, 0x2C, 0x11, 0x28, 0x29, 0x33, 0x01, 0x25}));
  EXPECT_NEAR(static_cast<double>(IdAudio("JL1HIS", 8000).size()) / 8000,
              kLead + sstv::FskIdSeconds(6) + 0.3, 0.001);
}

TEST(SstvFskId, RoundTripCleanInNoiseAndOffTune) {
  const std::string calls[] = {"DL1", "K1ABC", "DL1ABC/P", "DL1ABC/MM", "VK4/DL1ABC"};
  const struct {
    int rate;
    double snr_db;  // 0: clean
    double offset_hz;
  } conditions[] = {
      {8000, 0, 0},    {44100, 0, 0},      {48000, 0, 0},      {8000, 10, 0},
      {48000, 10, 0},  {8000, 0, 100},     {8000, 0, -100},    {8000, 10, 100},
      {48000, 10, -100}, {8000, 10, 250},   {8000, 10, -250},
  };
  for (const auto& condition : conditions) {
    for (const std::string& call : calls) {
      SCOPED_TRACE(call + " at " + std::to_string(condition.rate) + " Hz, SNR " + std::to_string(condition.snr_db) +
                   " dB, " + std::to_string(condition.offset_hz) + " Hz off");
      std::vector<float> audio = IdAudio(call, condition.rate);
      if (condition.offset_hz != 0) ShiftFrequency(audio, condition.rate, condition.offset_hz);
      if (condition.snr_db != 0) AddNoise(audio, condition.rate, kAmplitude, condition.snr_db);
      const std::vector<ReceivedFskId> ids = Detect(audio, condition.rate);
      ASSERT_EQ(Calls(ids), std::vector<std::string>{call});
      EXPECT_NEAR(ids[0].at, ChecksumEnd(call, kLead), 0.03);
    }
  }
}

TEST(SstvFskId, DamagedIdsAreDropped) {
  constexpr int kRate = 8000;
  // Two IDs of the same length; the first one's characters with the other
  // one's checksum, and the other way round.
  const std::vector<float> c = IdAudio("DL1ABC", kRate);
  const std::vector<float> d = IdAudio("DL1ABD", kRate);
  const auto checksum_at = static_cast<std::ptrdiff_t>(
      (ChecksumEnd("DL1ABC", kLead) - 6 * sstv::kFskIdBitMs / 1000) * kRate);
  std::vector<float> wrong_sum(c.begin(), c.begin() + checksum_at);
  wrong_sum.insert(wrong_sum.end(), d.begin() + checksum_at, d.end());
  EXPECT_TRUE(Detect(wrong_sum, kRate).empty());
  std::vector<float> wrong_char(d.begin(), d.begin() + checksum_at);
  wrong_char.insert(wrong_char.end(), c.begin() + checksum_at, c.end());
  EXPECT_TRUE(Detect(wrong_char, kRate).empty());
  // Cut off before its checksum.
  EXPECT_TRUE(Detect(std::vector<float>(c.begin(), c.begin() + checksum_at), kRate).empty());
  // The untouched ones come through.
  EXPECT_EQ(Calls(Detect(c, kRate)), std::vector<std::string>{"DL1ABC"});
  EXPECT_EQ(Calls(Detect(d, kRate)), std::vector<std::string>{"DL1ABD"});
}

// Vertical stripes at the ID's two tones on a ground of its zero tone:
// what in a picture comes nearest to an ID.
sim::Frame Stripes() {
  sim::Frame frame;
  for (int line = 0; line < sim::kFrameHeight; ++line) {
    for (int x = 0; x < sim::kFrameWidth; ++x) {
      // 191: 2100 Hz, 127: 1900 Hz.
      const std::uint8_t v = x < 170 || (x / 12) % 2 ? 191 : 127;
      for (int c = 0; c < 3; ++c) frame.at(x, line, c) = v;
    }
  }
  return frame;
}

TEST(SstvFskId, PicturesWithAndWithoutAnId) {
  constexpr int kRate = 8000;
  const sim::Frame pictures[] = {SmoothPicture(), Stripes()};
  for (int mode : {0, kModeM1 + 1, sstv::kRobot36}) {
    for (const sim::Frame& picture : pictures) {
      SCOPED_TRACE(sstv::TimingOf(mode).name);
      sstv::Modulator modulator(mode, kRate, kAmplitude);
      std::vector<float> audio = modulator.Picture(picture.bytes);
      const double picture_end = static_cast<double>(audio.size()) / kRate;
      std::vector<float> with_id = audio;
      modulator.FskId("DL1ABC/P", with_id);
      EXPECT_TRUE(Detect(audio, kRate).empty());
      const std::vector<ReceivedFskId> ids = Detect(with_id, kRate);
      ASSERT_EQ(Calls(ids), std::vector<std::string>{"DL1ABC/P"});
      EXPECT_NEAR(ids[0].at, ChecksumEnd("DL1ABC/P", picture_end), 0.03);
      // The picture comes out as it does without the ID after it.
      if (sstv::IsBoxMode(mode)) {
        EXPECT_GE(Psnr(Assemble(sstv::DemodulateToStream(with_id, kRate), mode),
                       Assemble(sstv::DemodulateToStream(audio, kRate), mode)),
                  40);
      } else {
        EXPECT_GE(Psnr(DemodulateToImages(with_id, kRate).images.at(0), DemodulateToImages(audio, kRate).images.at(0)),
                  40);
      }
    }
  }
}

TEST(SstvFskId, NoiseAloneGivesNoId) {
  constexpr int kRate = 8000;
  std::vector<float> audio = Silence(120, kRate);
  AddNoise(audio, kRate, kAmplitude, 10, 11);
  EXPECT_TRUE(Detect(audio, kRate).empty());
}

}  // namespace
}  // namespace korva::test
