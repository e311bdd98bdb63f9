// Where the line syncs of a picture lie: a straight line through the sync
// positions found so far (least squares), which gives both the start of
// every line and the real line period. A sender or sound card whose clock
// is off makes the period differ from the nominal one; taking the fitted
// period keeps the picture straight. Syncs far off the line (noise, a lost
// sync) do not count.
#pragma once

#include <vector>

namespace korva::sstv {

class LineFit {
 public:
  // `first`: the expected position of sync 0; `period`: the expected line
  // period; `tolerance`: how far a sync may lie off the line and count.
  LineFit(double first, double period, double tolerance);

  void Add(int line, double position);
  double At(int line) const { return offset_ + slope_ * line; }
  double period() const { return slope_; }
  int count() const { return static_cast<int>(points_.size()); }

 private:
  struct Point {
    int line;
    double position;
    bool used = true;
  };
  void Refit();

  std::vector<Point> points_;
  double nominal_;
  double tolerance_;
  double offset_;
  double slope_;
};

}  // namespace korva::sstv
