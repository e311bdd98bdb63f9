// The status channel's kinds for tuning by eye (the channel and its other
// kinds: status_message.h, converter_state.h).
//
// Converter to readers:
//   tuning         about ten times a second while reception from a sound
//                  card is on:
//                    level, peak    the input's RMS and peak level over the
//                                   last 100 ms, in dB against full scale
//                    clipped        its samples that reached full scale
//                    snr            signal to noise in 3 kHz in dB; missing
//                                   while no signal stands out of the noise
//                    offset         the tuning error in Hz: the tones lie that
//                                   much above where they belong
//                    sync           how clearly the last lines' syncs stood
//                                   out, 0 (none found) to 100 (a clean signal)
//                    mode, line, lines  the picture being received: its mode
//                                   ("M1", "PD120"), the line it has reached
//                                   and its lines; mode empty between pictures
//                    bin-hz         the width of a spectrum bin in Hz
//                    bins           the spectrum from 0 Hz, a byte a bin
//                                   (base64): 0 is kBinFloorDb or less, each
//                                   step kBinStepDb more (dB against a
//                                   full-scale sine)
// Readers to the converter:
//   start-picture  start receiving a picture now, without its VIS (lost in
//                  the noise, or never sent); the next syncs place its lines:
//                    mode           its mode
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "converter/status_message.h"

namespace korva::status {

inline constexpr const char* kTuningKind = "tuning";
inline constexpr const char* kStartPictureKind = "start-picture";

inline constexpr double kBinFloorDb = -120;
inline constexpr double kBinStepDb = 0.5;
// More bins than a line has room for are cut off.
inline constexpr std::size_t kMaxBins = 2048;

struct Tuning {
  double level_db = 0;
  double peak_db = 0;
  int clipped = 0;
  std::optional<double> snr_db;
  double offset_hz = 0;
  double sync = 0;  // 0 to 1
  std::string mode;
  int line = 0;
  int lines = 0;
  double bin_hz = 0;
  std::vector<float> spectrum_db;  // as the bins carry it: in kBinStepDb steps

  bool operator==(const Tuning&) const = default;
};

Message ToMessage(const Tuning& tuning);
// Missing or broken fields read as nothing (no bins, no SNR, zeros).
Tuning TuningFrom(const Message& message);

struct PictureStartRequest {
  std::string mode;

  bool operator==(const PictureStartRequest&) const = default;
};

Message ToMessage(const PictureStartRequest& request);
PictureStartRequest PictureStartRequestFrom(const Message& message);

}  // namespace korva::status
