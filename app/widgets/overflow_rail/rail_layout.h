#pragma once
// The arithmetic of the overflow navigation rail (GTK-free): the slot metrics from the measured
// labels, and how many destinations fit into a height before the rest go behind "More".
// All values are logical pixels.

#include <optional>
#include <vector>

namespace vv {

struct RailMetrics {
  double destinationHeight = 44;  // one destination slot
  double collapsedWidth = 80;
  double extendedWidth = 256;  // least width of the extended rail

  // From the widest and tallest label (every destination label, "More" and both toggle labels,
  // each on one line). A taller label raises the slot only while extended. Material 3 defaults
  // stand in for theme values that are not set.
  static RailMetrics of(double widestLabel, double tallestLabel, bool extended,
                        std::optional<double> themeMinWidth = std::nullopt,
                        std::optional<double> themeMinExtendedWidth = std::nullopt);
};

struct RailInsets {
  double top = 0;
  double bottom = 0;
};

struct RailLayout {
  static constexpr double kPadding = 8;      // above the destinations and below the toggle
  static constexpr double kGroupGap = 16;    // above a destination that starts a group
  static constexpr double kTolerance = 1e-10;  // rounding slack before the rail overflows

  int visibleCount = 0;     // destinations shown in the rail, from the first
  bool hasOverflow = false;  // a "More" entry gathers the rest
  double menuTop = 0;       // top of "More" (or end of the destinations without overflow)
  double minimumHeight = 0;  // least height that shows what must be shown

  // `startsGroup[i]`: destination i begins a group (no gap for the first one).
  static RailLayout compute(const std::vector<bool>& startsGroup, const RailMetrics& metrics,
                            RailInsets insets, double maxHeight);

  bool operator==(const RailLayout&) const = default;
};

// The rail entry to highlight: none without a valid selection, "More" (index visibleCount) for a
// selected destination behind it.
std::optional<int> railSelectedIndex(std::optional<int> selectedIndex, int destinationCount,
                                     int visibleCount);

// The menu item that takes the focus when the menu opens from the keyboard: the selected hidden
// destination, else the first hidden one.
int menuFocusTarget(std::optional<int> selectedIndex, int visibleCount);

}  // namespace vv
