#include "sstv/audio_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "sstv/frequency_tracker.h"

namespace korva::sstv {

namespace {

int FormatFor(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  if (ext == ".ogg" || ext == ".oga") return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

}  // namespace

bool ReadAudio(const std::string& path, Audio& audio, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    error = "cannot read " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  if (info.samplerate < FrequencyTracker::kMinInputRate || info.samplerate > FrequencyTracker::kMaxInputRate) {
    error = path + ": sample rate " + std::to_string(info.samplerate) + " Hz is outside " +
            std::to_string(FrequencyTracker::kMinInputRate) + " to " + std::to_string(FrequencyTracker::kMaxInputRate) +
            " Hz";
    sf_close(file);
    return false;
  }
  const int channels = std::max(info.channels, 1);
  audio.rate = info.samplerate;
  audio.samples.clear();
  std::vector<float> block(4096 * static_cast<std::size_t>(channels));
  for (;;) {
    const sf_count_t frames = sf_readf_float(file, block.data(), 4096);
    if (frames <= 0) break;
    for (sf_count_t f = 0; f < frames; ++f) {
      float sum = 0;
      for (int c = 0; c < channels; ++c) sum += block[static_cast<std::size_t>(f * channels + c)];
      audio.samples.push_back(sum / static_cast<float>(channels));
    }
  }
  sf_close(file);
  return true;
}

bool WriteAudio(const std::string& path, const Audio& audio, std::string& error) {
  SF_INFO info{};
  info.samplerate = audio.rate;
  info.channels = 1;
  info.format = FormatFor(path);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // A sample beyond full scale is clipped, not wrapped around to the other end.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t n = static_cast<sf_count_t>(audio.samples.size());
  const bool ok = sf_writef_float(file, audio.samples.data(), n) == n;
  if (!ok) error = "cannot write " + path + ": " + sf_strerror(file);
  sf_close(file);
  return ok;
}

}  // namespace korva::sstv
