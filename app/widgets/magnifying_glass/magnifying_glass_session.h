#pragma once
// What the magnifying glass remembers for the rest of the run, never stored: the last tip of each
// placement (relative to the top-left corner of the content area), the magnification all glasses
// share, and the diameter after the user's last resize. UI thread only.

#include <map>
#include <optional>

#include "app/widgets/magnifying_glass/magnifying_glass_layout.h"
#include "base/geometry.h"

namespace vv {

class MagnifyingGlassSession {
 public:
  // The one session of the process.
  static MagnifyingGlassSession& instance();

  std::optional<Point> tip(int placementKey) const;
  void setTip(int placementKey, Point relativeTip) { tips_[placementKey] = relativeTip; }

  double magnification() const { return magnification_; }
  void setMagnification(double magnification) { magnification_ = magnification; }

  // The resized diameter, or none for the default.
  std::optional<double> diameter() const { return diameter_; }
  void setDiameter(double diameter) { diameter_ = clampedLensDiameter(diameter); }
  double effectiveDiameter() const {
    return diameter_.value_or(magnifying_glass::kDefaultDiameter);
  }

  // Back to the state at start-up (for tests).
  void reset() { *this = MagnifyingGlassSession(); }

 private:
  std::map<int, Point> tips_;
  double magnification_ = magnifying_glass::kInitialMagnification;
  std::optional<double> diameter_;
};

}  // namespace vv
