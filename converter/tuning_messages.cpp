#include "converter/tuning_messages.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace korva::status {

namespace {

int Whole(const Message& m, std::string_view key) {
  const long long n = m.Number(key);
  return n >= 0 && n <= INT_MAX ? static_cast<int>(n) : 0;
}

}  // namespace

Message ToMessage(const Tuning& t) {
  Message m(kTuningKind);
  m.SetDecimal("level", t.level_db).SetDecimal("peak", t.peak_db).Set("clipped", t.clipped);
  if (t.snr_db) m.SetDecimal("snr", *t.snr_db);
  m.SetDecimal("offset", t.offset_hz).Set("sync", static_cast<int>(std::lround(std::clamp(t.sync, 0.0, 1.0) * 100)));
  m.Set("mode", t.mode).Set("line", t.line).Set("lines", t.lines);
  m.SetDecimal("bin-hz", t.bin_hz, 3);
  std::vector<std::uint8_t> bins(std::min(t.spectrum_db.size(), kMaxBins));
  for (std::size_t k = 0; k < bins.size(); ++k) {
    const double step = std::round((t.spectrum_db[k] - kBinFloorDb) / kBinStepDb);
    bins[k] = std::isnan(step) ? 0 : static_cast<std::uint8_t>(std::clamp(step, 0.0, 255.0));
  }
  m.SetBytes("bins", bins);
  return m;
}

Tuning TuningFrom(const Message& m) {
  Tuning t;
  t.level_db = m.Decimal("level").value_or(0);
  t.peak_db = m.Decimal("peak").value_or(0);
  t.clipped = Whole(m, "clipped");
  t.snr_db = m.Decimal("snr");
  t.offset_hz = m.Decimal("offset").value_or(0);
  t.sync = std::clamp(m.Number("sync"), 0LL, 100LL) / 100.0;
  t.mode = m.Text("mode");
  t.line = Whole(m, "line");
  t.lines = Whole(m, "lines");
  t.bin_hz = std::max(0.0, m.Decimal("bin-hz").value_or(0));
  const auto bins = m.Bytes("bins");
  if (!bins || bins->size() > kMaxBins) return t;
  for (std::uint8_t b : *bins) t.spectrum_db.push_back(static_cast<float>(kBinFloorDb + kBinStepDb * b));
  return t;
}

Message ToMessage(const PictureStartRequest& request) {
  Message m(kStartPictureKind);
  m.Set("mode", request.mode);
  return m;
}

PictureStartRequest PictureStartRequestFrom(const Message& m) { return {m.Text("mode")}; }

}  // namespace korva::status
