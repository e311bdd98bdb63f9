// An audio file as korva decode and korva-converter --wav-in read it: any
// bytes as a file (WAV, FLAC, OGG or whatever libsndfile makes of them),
// then, when it is taken, its first seconds through the demodulator at the
// rate its header claims (the demodulator throws on a rate it cannot take).
// Seeds: sox -n -r 8000 -b 16 -c 1 silence.wav trim 0 0.05;
//        sox -n -r 11025 -b 16 -c 2 tone.flac synth 0.05 sine 1900.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "sstv/audio_file.h"
#include "sstv/demodulator.h"

namespace {

class Quiet final : public korva::sstv::Demodulator::Listener {
 public:
  void PictureStart(int, int, double) override {}
  void Line(int, std::span<const std::uint8_t>, double) override {}
  void PictureEnd(int) override {}
};

constexpr std::size_t kMaxSeconds = 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int fd = ::memfd_create("audio", MFD_CLOEXEC);
  if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
  korva::sstv::Audio audio;
  std::string error;
  if (!korva::sstv::ReadAudio("/proc/self/fd/" + std::to_string(fd), audio, error)) return 0;
  Quiet quiet;
  korva::sstv::Demodulator demodulator(audio.rate, quiet);
  const std::size_t n = std::min(audio.samples.size(), kMaxSeconds * static_cast<std::size_t>(audio.rate));
  demodulator.Feed(std::span(audio.samples).first(n));
  demodulator.Finish();
  return 0;
}
