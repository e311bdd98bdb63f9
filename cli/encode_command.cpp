// korva encode PICTURE --mode MODE -o OUT.wav [--rate HZ] [--fsk-id CALL|none]
#include <cstdio>
#include <span>
#include <string>

#include "cli/archive_option.h"
#include "cli/commands.h"
#include "cli/converter_port.h"
#include "converter/settings.h"
#include "picture/import.h"
#include "picture/picture.h"
#include "sstv/audio_file.h"
#include "sstv/fsk_id.h"
#include "sstv/modulator.h"

namespace korva::cli {

namespace {

constexpr int kDefaultRate = 48000;

// The call sign of the FSK ID after the picture: the one given, none for
// "none", else the station's own as the program sends it (when it has one
// that can be sent, and the FSK ID is on).
std::string TakeFskId(Arguments& arguments) {
  const auto given = arguments.TakeValue("fsk-id");
  if (!given) return ReadSendFskId() ? sstv::FskIdCallSign(StationCallSign()) : std::string();
  if (*given == "none") return {};
  std::string call = sstv::FskIdCallSign(*given);
  if (call.empty()) {
    throw UsageError("--fsk-id takes a call sign of up to " + std::to_string(sstv::kFskIdMaxSent) +
                     " characters (letters, digits, \"/\" and the like) or \"none\"");
  }
  return call;
}

}  // namespace

int RunEncode(Arguments& arguments) {
  const int mode = TakeMode(arguments, ModeChoice::Any);
  const auto out = arguments.TakeValue("out", "-o");
  if (!out) throw UsageError("-o OUT is required");
  const int rate = arguments.TakeNumber("rate", 8000, 192000, "--rate must be 8000 to 192000").value_or(kDefaultRate);
  const std::string fsk_id = TakeFskId(arguments);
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
  if (!fsk_id.empty()) modulator.FskId(fsk_id, audio.samples);
  std::string error;
  if (!sstv::WriteAudio(*out, audio, error)) {
    std::fprintf(stderr, "korva encode: %s\n", error.c_str());
    return kFailure;
  }
  std::fprintf(stderr, "%s%s, %.1f s at %d Hz -> %s\n", modulator.timing().name,
               fsk_id.empty() ? "" : (", FSK ID " + fsk_id).c_str(), static_cast<double>(audio.samples.size()) / rate,
               rate, out->c_str());
  return kSuccess;
}

}  // namespace korva::cli
