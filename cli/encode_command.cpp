// korva encode PICTURE --mode MODE -o OUT.wav [--rate HZ]
#include <cstdio>
#include <span>
#include <string>

#include "cli/commands.h"
#include "cli/converter_port.h"
#include "picture/import.h"
#include "picture/picture.h"
#include "sstv/audio_file.h"
#include "sstv/modulator.h"

namespace korva::cli {

namespace {

constexpr int kDefaultRate = 48000;

}  // namespace

int RunEncode(Arguments& arguments) {
  const int mode = TakeMode(arguments, ModeChoice::Any);
  const auto out = arguments.TakeValue("out", "-o");
  if (!out) throw UsageError("-o OUT is required");
  const int rate = arguments.TakeNumber("rate", 8000, 192000, "--rate must be 8000 to 192000").value_or(kDefaultRate);
  const auto paths = arguments.TakePositionals(1);

  CPicture picture;
  if (!ImportPictureFile(picture, FullPath(paths[0]))) return kFailure;
  sstv::Modulator modulator(mode, rate);
  const std::span<const std::uint8_t> frame(picture.Pixels(), sstv::kFrameBytes);
  sstv::Audio audio{{}, rate};
  ProgressLine progress;
  modulator.Header(audio.samples);
  const int lines = modulator.timing().lines;
  for (int n = 0; n < lines; ++n) {
    modulator.Line(n, frame, audio.samples);
    if (n % 16 == 0) progress.Show("line " + std::to_string(n + 1) + " of " + std::to_string(lines));
  }
  progress.Finish();
  std::string error;
  if (!sstv::WriteAudio(*out, audio, error)) {
    std::fprintf(stderr, "korva encode: %s\n", error.c_str());
    return kFailure;
  }
  std::fprintf(stderr, "%s, %.1f s at %d Hz -> %s\n", modulator.timing().name,
               static_cast<double>(audio.samples.size()) / rate, rate, out->c_str());
  return kSuccess;
}

}  // namespace korva::cli
