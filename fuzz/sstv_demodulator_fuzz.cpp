// The SSTV demodulator and the FSK ID detector on arbitrary audio: after a
// real header (so that the picture path runs, not only the search), the
// input's samples as they may come from a noisy band or a broken file, in
// blocks of any size.
//
// Input: byte 0 the mode whose header comes first (and whether that mode is
// forced), byte 1 the sample rate and the block size, then 16-bit samples.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <vector>

#include "converter/modes.h"
#include "sstv/demodulator.h"
#include "sstv/fsk_id.h"
#include "sstv/modulator.h"

namespace {

class Checker final : public korva::sstv::Demodulator::Listener {
 public:
  void PictureStart(int mode, int, double) override {
    mode_ = mode;
    if (korva::sstv::IsBoxMode(mode)) layout_ = korva::sstv::ReceiveLayoutOf(korva::kModes[mode].params);
  }
  void Line(int, std::span<const std::uint8_t> samples, double) override {
    if (!korva::sstv::IsBoxMode(mode_) || static_cast<int>(samples.size()) != layout_.samples()) __builtin_trap();
    for (std::uint8_t s : samples) {
      if (s == korva::kPictureStart || s == korva::kLineMark) __builtin_trap();
    }
  }
  void Rows(int first, int count, std::span<const std::uint8_t> bgr, double) override {
    const korva::sstv::ModeTiming& timing = korva::sstv::TimingOf(mode_);
    if (korva::sstv::IsBoxMode(mode_) || first < 0 || count < 1 || first + count > timing.height ||
        bgr.size() != static_cast<std::size_t>(count * timing.width * 3)) {
      __builtin_trap();
    }
  }
  void PictureEnd(int) override {}

 private:
  int mode_ = -1;
  korva::sstv::ReceiveLayout layout_;
};

const std::vector<float>& Header(int mode, int rate) {
  static std::map<std::pair<int, int>, std::vector<float>> headers;
  auto& header = headers[{mode, rate}];
  if (header.empty()) korva::sstv::Modulator(mode, rate).Header(header);
  return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korva::sstv;
  if (size < 2) return 0;
  static const int kRates[] = {8000, 11025, 22050, 48000};
  const int mode = (data[0] & 0x7F) % korva::sstv::kAllModeCount;
  const int rate = kRates[data[1] % 4];
  const std::size_t block = 1 + (data[1] >> 2) * 37;
  std::vector<float> samples = Header(mode, rate);
  for (std::size_t at = 2; at + 1 < size; at += 2) {
    std::int16_t s;
    std::memcpy(&s, data + at, 2);
    samples.push_back(s / 32768.0f);
  }
  Checker checker;
  Demodulator demodulator(rate, checker);
  if (data[0] & 0x80) demodulator.ForceMode(mode);
  FskIdDetector fsk_id(rate);
  for (std::size_t at = 0; at < samples.size(); at += block) {
    const auto part = std::span(samples).subspan(at, std::min(block, samples.size() - at));
    demodulator.Feed(part);
    for (const ReceivedFskId& id : fsk_id.Feed(part)) {
      if (id.call.empty() || id.call.size() > kFskIdMaxTaken) __builtin_trap();
      for (char c : id.call) {
        if (c < 0x20 || c > 0x5F) __builtin_trap();
      }
    }
  }
  demodulator.Finish();
  return 0;
}
