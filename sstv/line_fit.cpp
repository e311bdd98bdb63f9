#include "sstv/line_fit.h"

#include <cmath>

namespace korva::sstv {

namespace {
// The slope is fitted only over this many lines; until then the nominal
// period holds and only the offset follows the syncs.
constexpr int kLinesForSlope = 8;
constexpr int kOutlierRounds = 3;
}  // namespace

LineFit::LineFit(double first, double period, double tolerance)
    : nominal_(period), tolerance_(tolerance), offset_(first), slope_(period) {}

void LineFit::Add(int line, double position) {
  points_.push_back({line, position});
  Refit();
}

void LineFit::Refit() {
  for (auto& p : points_) p.used = true;
  for (int round = 0;; ++round) {
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    int first = 0, last = 0;
    for (const auto& p : points_) {
      if (!p.used) continue;
      if (n == 0) first = p.line;
      last = p.line;
      n += 1;
      sx += p.line;
      sy += p.position;
      sxx += double(p.line) * p.line;
      sxy += p.line * p.position;
    }
    if (n == 0) return;
    const double var = sxx - sx * sx / n;
    if (last - first >= kLinesForSlope && var > 0) {
      slope_ = (sxy - sx * sy / n) / var;
      offset_ = (sy - slope_ * sx) / n;
    } else {
      slope_ = nominal_;
      offset_ = (sy - slope_ * sx) / n;
    }
    if (round == kOutlierRounds) return;
    // Drop the worst point beyond the tolerance and fit again.
    Point* worst = nullptr;
    double worst_off = tolerance_;
    for (auto& p : points_) {
      const double off = std::abs(p.position - At(p.line));
      if (p.used && off > worst_off) {
        worst_off = off;
        worst = &p;
      }
    }
    if (!worst) return;
    worst->used = false;
  }
}

}  // namespace korva::sstv
