// The FSK ID: the sender's call sign in a short burst of frequency-shift
// keying right after a picture, as SSTV programs exchange it.
//
// On the air: 300 ms at 1500 Hz, 100 ms at 2100 Hz, then six-bit symbols,
// least significant bit first, 22 ms a bit (1900 Hz a one, 2100 Hz a
// zero): 0x20, 0x2A, each character as its ASCII code - 0x20, 0x01, the
// XOR of the characters' symbols; then 100 ms at 1900 Hz. The long run of
// 2100 Hz (the 100 ms and the five zeros of 0x20) and the one bit that ends
// it are what a receiver locks on; readers that expect 100 ms at 2100 Hz
// and one 22 ms start bit before 0x2A find them there too.
//
// The modulator sends it (Modulator::FskId); the detector here listens for
// it in the same audio the demodulator takes, with or without a picture
// before it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "converter/fsk_id_call_sign.h"

namespace korva::sstv {

inline constexpr double kFskIdLeaderHz = 1500;
inline constexpr double kFskIdLeaderMs = 300;
inline constexpr double kFskIdGuardMs = 100;
inline constexpr double kFskIdBitMs = 22;
inline constexpr double kFskIdOneHz = 1900;
inline constexpr double kFskIdZeroHz = 2100;
inline constexpr double kFskIdTailMs = 100;
inline constexpr std::uint8_t kFskIdStart = 0x2A;
inline constexpr std::uint8_t kFskIdEnd = 0x01;

// The six-bit symbols of the ID of a call sign FskIdCallSign gives.
std::vector<std::uint8_t> FskIdSymbols(std::string_view call);

// Seconds the ID of a call sign of `length` characters lasts on the air.
double FskIdSeconds(std::size_t length);

struct ReceivedFskId {
  std::string call;
  double at = 0;  // seconds into the audio where its checksum ended
};

// Listens for FSK IDs in audio as it comes. A tuning error of up to 250 Hz
// is taken out (the levels are measured on the ID's own run of
// 2100 Hz); an ID whose checksum is wrong is dropped.
class FskIdDetector {
 public:
  explicit FskIdDetector(int sample_rate);
  ~FskIdDetector();
  FskIdDetector(const FskIdDetector&) = delete;
  FskIdDetector& operator=(const FskIdDetector&) = delete;

  // The IDs that ended in this audio, oldest first.
  std::vector<ReceivedFskId> Feed(std::span<const float> samples);
  // Seconds of audio taken so far.
  double seconds() const;

 private:
  struct Dsp;
  struct Candidate;
  void Search(std::vector<ReceivedFskId>& found);
  bool Advance(Candidate& candidate, std::vector<ReceivedFskId>& found);
  float Mean(std::int64_t from, std::int64_t to) const;

  std::unique_ptr<Dsp> dsp_;
  // The frequency track, relative to the middle of the two tones, from
  // absolute index base_.
  std::int64_t base_ = 0;
  std::vector<float> hz_;
  std::vector<double> sum_{0};  // running sum of hz_, one longer
  std::int64_t next_ = 0;       // next index to search at
  std::int64_t guard_end_ = -1; // last index of the run of 2100 Hz found
  float guard_hz_ = 0;          // its level
  std::vector<Candidate> candidates_;
};

}  // namespace korva::sstv
