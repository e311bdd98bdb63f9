// Audio files as the modem writes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sstv/audio_file.h"

namespace korva::test::audio_file {
namespace {

TEST(SstvAudioFile, SamplesBeyondFullScaleAreClippedNotWrappedAround) {
  const std::string path = (std::filesystem::temp_directory_path() / ("korva-clip-" + std::to_string(::getpid()) + ".wav")).string();
  std::string error;
  ASSERT_TRUE(sstv::WriteAudio(path, {{0.5f, 1.5f, -1.5f, 3.0f}, 8000}, error)) << error;
  sstv::Audio back;
  ASSERT_TRUE(sstv::ReadAudio(path, back, error)) << error;
  std::filesystem::remove(path);
  ASSERT_EQ(back.samples.size(), 4u);
  EXPECT_NEAR(back.samples[0], 0.5f, 1e-3);
  EXPECT_GT(back.samples[1], 0.99f);
  EXPECT_LT(back.samples[2], -0.99f);
  EXPECT_GT(back.samples[3], 0.99f);
}

}  // namespace
}  // namespace korva::test::audio_file
