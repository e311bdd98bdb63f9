// Audio files through libsndfile: WAV, FLAC and OGG, read as mono float
// samples (channels mixed) and written as mono, the format chosen by the
// file name's extension (.wav: 16-bit PCM).
#pragma once

#include <string>
#include <vector>

namespace korva::sstv {

struct Audio {
  std::vector<float> samples;
  int rate = 0;
};

// False with `error` set when the file cannot be read, or when its sample
// rate lies outside what the demodulator takes (checked from the header,
// before the samples are read).
bool ReadAudio(const std::string& path, Audio& audio, std::string& error);
bool WriteAudio(const std::string& path, const Audio& audio, std::string& error);

}  // namespace korva::sstv
