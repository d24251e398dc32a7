/*
 * Computes slot sizes and the split between rail and menu from the arguments alone, with no stored
 * state. RailMetrics::of turns label sizes into metrics, and compute turns those and a height into
 * a visible count. The last two functions map a selection onto that count.
 */
#include "app/widgets/overflow_rail/rail_layout.h"

#include <algorithm>

namespace vv {

RailMetrics RailMetrics::of(double widestLabel, double tallestLabel, bool extended,
                            std::optional<double> themeMinWidth,
                            std::optional<double> themeMinExtendedWidth) {
  RailMetrics metrics;
  metrics.collapsedWidth = themeMinWidth.value_or(80);
  metrics.destinationHeight = 44;
  if (extended) metrics.destinationHeight = std::max(metrics.destinationHeight, tallestLabel);
  // The label's width comes on top of the icon column: a label 200 wide beside a column of 80
  // gives 200 + 80 + 9 = 289, which beats the default 256.
  metrics.extendedWidth = std::max(themeMinExtendedWidth.value_or(256),
                                   widestLabel + metrics.collapsedWidth + 8 + 1);
  return metrics;
}

RailLayout RailLayout::compute(const std::vector<bool>& startsGroup, const RailMetrics& metrics,
                               RailInsets insets, double maxHeight) {
  const double a = metrics.destinationHeight;
  const auto gap = [&](size_t i) { return i > 0 && startsGroup[i] ? kGroupGap : 0.0; };
  // The final slot is for the toggle; "More" is not included here.
  const double reserved = insets.top + kPadding + insets.bottom + kPadding + a;
  const double limit = maxHeight - reserved + kTolerance;

  double total = 0;
  for (size_t i = 0; i < startsGroup.size(); ++i) total += a + gap(i);

  RailLayout layout;
  if (total <= limit) {
    layout.visibleCount = static_cast<int>(startsGroup.size());
    layout.menuTop = insets.top + kPadding + total;
    layout.minimumHeight = reserved;
    return layout;
  }
  double used = 0;
  int accepted = 0;
  for (size_t i = 0; i < startsGroup.size(); ++i) {
    const double next = used + a + gap(i);
    // With slots of 44, no gaps or insets and a height of 200, the limit is 140. Three
    // destinations (132) fit without "More"; of four (176), only two stay, since a third plus
    // "More" would need 176.
    if (next + a > limit) break;  // no room left for "More"
    used = next;
    ++accepted;
  }
  layout.visibleCount = accepted;
  layout.hasOverflow = true;
  layout.menuTop = insets.top + kPadding + used;
  layout.minimumHeight = reserved + a;
  return layout;
}

std::optional<int> railSelectedIndex(std::optional<int> selectedIndex, int destinationCount,
                                     int visibleCount) {
  if (!selectedIndex || *selectedIndex < 0 || *selectedIndex >= destinationCount) {
    return std::nullopt;
  }
  return std::min(*selectedIndex, visibleCount);
}

int menuFocusTarget(std::optional<int> selectedIndex, int visibleCount) {
  return selectedIndex && *selectedIndex >= visibleCount ? *selectedIndex : visibleCount;
}

}  // namespace vv
