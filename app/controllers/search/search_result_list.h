#pragma once
// The entries of a search result list and their measured extents, kept in step with a searcher
// whose matches grow while it searches: page headers and matches in display order, which entry
// shows which match, and the height and offset of the entries measured so far. Appended matches
// only extend the entries; matches of earlier pages (a search that wrapped round) are inserted
// re-using every old measurement, and the entry at the top of the view keeps its place.
//
// GTK-free: the view measures an entry through the callback it passes in.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pdf/api/pdf_text_searcher.h"

namespace vv {

// What decides the size of laid-out text; colours and decorations are not part of it.
struct SearchTextMetrics {
  std::string family;
  std::vector<std::string> fallbackFamilies;
  double fontSize = 14;
  int fontWeight = 400;
  bool italic = false;
  double letterSpacing = 0;
  double wordSpacing = 0;
  std::optional<double> lineHeight;
  bool evenLeading = false;
  bool ideographicBaseline = false;
  std::vector<std::string> fontFeatures;
  std::vector<std::string> fontVariations;
};

bool sameTextMetrics(const SearchTextMetrics& a, const SearchTextMetrics& b);

// The parameters that entries are measured with.
struct SearchItemLayout {
  double maxWidth = 0;
  double textScale = 1;
  std::string locale;
  SearchTextMetrics base;
  SearchTextMetrics highlight;
  SearchTextMetrics header;

  // Measurements taken with `other` hold for this layout too.
  bool measuresLike(const SearchItemLayout& other) const;
};

class SearchResultList {
 public:
  // Space below every entry, included in its extent.
  static constexpr double kGap = 2;
  // Longest a measuring pass without a target entry may run.
  static constexpr int64_t kMeasureBudgetUs = 4000;

  // The height of the entry at an index, without the gap.
  using Measure = std::function<double(int entry)>;
  // Microseconds from any fixed point.
  using Clock = std::function<int64_t()>;

  // Same page, offsets and matched text.
  static bool isSameMatch(const PdfTextMatch& a, const PdfTextMatch& b);
  // Where each old match now stands among `next`, when `next` only adds matches of pages that had
  // none; none otherwise.
  static std::optional<std::vector<int>> newIndicesOf(const std::vector<PdfTextMatch>& old,
                                                      const std::vector<PdfTextMatch>& next);

  enum class Change { rebuilt, extended, inserted };
  // Brings the entries in step with `next`. After an insert with a view at `scrollOffset`, the
  // corrected offset is stored in `correctedScrollOffset` when it moved. Measuring after an insert
  // uses `measure` when `canMeasure`.
  Change update(const std::vector<PdfTextMatch>& next, const Measure& measure, bool canMeasure,
                std::optional<double> scrollOffset,
                std::optional<double>* correctedScrollOffset = nullptr);

  void rebuild(const std::vector<PdfTextMatch>& next);
  void extend(const std::vector<PdfTextMatch>& next);
  // See `update`; returns the corrected scroll offset when it moved.
  std::optional<double> insert(const std::vector<PdfTextMatch>& next,
                               const std::vector<int>& newIndices, const Measure& measure,
                               bool canMeasure, std::optional<double> scrollOffset);

  // Measures from the first unmeasured entry up to `upTo` (inclusive, no time limit) or, without
  // it, to the last entry or until `kMeasureBudgetUs` has passed.
  void measure(const Measure& measure, std::optional<int> upTo, const Clock& clock);
  void clearMeasurements();

  // The snapshot's index of the searcher's current match, or none.
  std::optional<int> shownCurrentIndex(std::optional<int> currentIndex,
                                       const std::vector<PdfTextMatch>& current) const;

  const std::optional<std::vector<PdfTextMatch>>& snapshot() const { return snapshot_; }
  // Entries in display order: a match index (≥ 0) or minus a page number (a page header).
  const std::vector<int>& items() const { return items_; }
  const std::vector<int>& itemOfMatch() const { return itemOfMatch_; }
  const std::vector<double>& extents() const { return extents_; }
  const std::vector<double>& offsets() const { return offsets_; }
  int measuredCount() const { return static_cast<int>(extents_.size()); }
  bool fullyMeasured() const { return extents_.size() == items_.size(); }
  // Sum of the measured extents.
  double measuredExtent() const;
  // The last measured entry starting at or above `offset` (0 when none is measured).
  int entryAtOffset(double offset) const;

 private:
  void appendMeasurement(double extent);

  std::optional<std::vector<PdfTextMatch>> snapshot_;
  std::vector<int> items_;
  std::vector<int> itemOfMatch_;
  std::vector<double> extents_;
  std::vector<double> offsets_;
};

}  // namespace vv
