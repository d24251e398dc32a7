/*
 * Keeps a flat list of page headers and matches in step with a growing set of search matches,
 * along with the measured heights. An update compares the new matches with the snapshot of the
 * last ones and then rebuilds, appends or inserts; all three paths go through `extend`, which
 * fills the entries, the match-to-entry index and the snapshot together. Measurements cover a
 * prefix of the entries, with extents and offsets of equal length, so the next entry to measure is
 * the one at the index of their size.
 */
#include "app/controllers/search/search_result_list.h"

#include <algorithm>
#include <unordered_map>

namespace vv {

// Values are compared exactly. A field added to SearchTextMetrics needs a term here, or texts of
// different size would count as alike.
bool sameTextMetrics(const SearchTextMetrics& a, const SearchTextMetrics& b) {
  return a.fontSize == b.fontSize && a.fontWeight == b.fontWeight && a.italic == b.italic &&
         a.family == b.family && a.fallbackFamilies == b.fallbackFamilies &&
         a.letterSpacing == b.letterSpacing && a.wordSpacing == b.wordSpacing &&
         a.lineHeight == b.lineHeight && a.evenLeading == b.evenLeading &&
         a.ideographicBaseline == b.ideographicBaseline && a.fontFeatures == b.fontFeatures &&
         a.fontVariations == b.fontVariations;
}

bool SearchItemLayout::measuresLike(const SearchItemLayout& other) const {
  return maxWidth == other.maxWidth && textScale == other.textScale && locale == other.locale &&
         sameTextMetrics(base, other.base) && sameTextMetrics(highlight, other.highlight) &&
         sameTextMetrics(header, other.header);
}

bool SearchResultList::isSameMatch(const PdfTextMatch& a, const PdfTextMatch& b) {
  if (a.pageNumber != b.pageNumber || a.start != b.start || a.end != b.end) return false;
  // The matched text, from each match's own context.
  auto matched = [](const PdfTextMatch& m) {
    // Match offsets count from the page text, the context from `contextStart`: a start of 105 with
    // a context from 100 reads from unit 5. Clamping keeps the range inside the context, since
    // substr throws when its start lies past the end.
    const int from = std::clamp(m.start - m.contextStart, 0, static_cast<int>(m.context.size()));
    const int to = std::clamp(m.end - m.contextStart, from, static_cast<int>(m.context.size()));
    return std::u16string_view(m.context).substr(from, to - from);
  };
  return matched(a) == matched(b);
}

std::optional<std::vector<int>> SearchResultList::newIndicesOf(
    const std::vector<PdfTextMatch>& old, const std::vector<PdfTextMatch>& next) {
  // Matches come in page order, so the old pages are a sorted list.
  std::vector<int> oldPages;
  for (const auto& match : old) {
    if (oldPages.empty() || oldPages.back() != match.pageNumber) {
      oldPages.push_back(match.pageNumber);
    }
  }
  std::sort(oldPages.begin(), oldPages.end());
  std::vector<int> indices;
  indices.reserve(old.size());
  size_t found = 0;
  for (size_t i = 0; i < next.size(); ++i) {
    // Walks both lists once, expecting the old matches in their old order. With old matches on
    // pages 5 and 6 and new ones on 1, 5 and 6 the result is {1, 2}; an unexpected match on page 5
    // or 6 gives none, and so does an old match left over at the end.
    if (found < old.size() && isSameMatch(next[i], old[found])) {
      indices.push_back(static_cast<int>(i));
      ++found;
    } else if (std::binary_search(oldPages.begin(), oldPages.end(), next[i].pageNumber)) {
      return std::nullopt;
    }
  }
  if (found != old.size()) return std::nullopt;
  return indices;
}

SearchResultList::Change SearchResultList::update(const std::vector<PdfTextMatch>& next,
                                                  const Measure& measure, bool canMeasure,
                                                  std::optional<double> scrollOffset,
                                                  std::optional<double>* correctedScrollOffset) {
  if (!snapshot_) {
    rebuild(next);
    return Change::rebuilt;
  }
  const auto indices = newIndicesOf(*snapshot_, next);
  if (!indices) {
    rebuild(next);
    return Change::rebuilt;
  }
  // The indices strictly increase, so a last index equal to the count minus one means that no old
  // match moved: {0, 1, 2} is an append, {1, 2, 3} an insert.
  if (indices->empty() || indices->back() + 1 == static_cast<int>(indices->size())) {
    extend(next);
    return Change::extended;
  }
  const auto corrected = insert(next, *indices, measure, canMeasure, scrollOffset);
  if (correctedScrollOffset != nullptr) *correctedScrollOffset = corrected;
  return Change::inserted;
}

void SearchResultList::extend(const std::vector<PdfTextMatch>& next) {
  const size_t indexed = itemOfMatch_.size();
  // Starts at the first match without an entry. Comparing with the match before it in `next`
  // avoids a second header when an append continues the last page.
  for (size_t i = indexed; i < next.size(); ++i) {
    if (i == 0 || next[i].pageNumber != next[i - 1].pageNumber) {
      // Negative values mark headers, so page numbers must start at 1; a page 0 would read as
      // match 0.
      items_.push_back(-next[i].pageNumber);
    }
    itemOfMatch_.push_back(static_cast<int>(items_.size()));
    items_.push_back(static_cast<int>(i));
  }
  // The indexed matches are those at the front of `next` (an append, or a fresh snapshot): only
  // the new ones are copied, which keeps a search of tens of thousands of matches cheap.
  if (!snapshot_) snapshot_.emplace();
  snapshot_->resize(std::min(snapshot_->size(), indexed));
  snapshot_->insert(snapshot_->end(), next.begin() + static_cast<std::ptrdiff_t>(indexed),
                    next.end());
}

void SearchResultList::rebuild(const std::vector<PdfTextMatch>& next) {
  items_.clear();
  itemOfMatch_.clear();
  clearMeasurements();
  snapshot_ = std::vector<PdfTextMatch>();
  extend(next);
}

std::optional<double> SearchResultList::insert(const std::vector<PdfTextMatch>& next,
                                               const std::vector<int>& newIndices,
                                               const Measure& measure, bool canMeasure,
                                               std::optional<double> scrollOffset) {
  // Copied first, because the old entries and measurements are cleared below but still needed to
  // carry the heights over.
  const std::vector<int> oldItems = items_;
  const std::vector<double> oldExtents = extents_;
  const std::vector<double> oldOffsets = offsets_;
  items_.clear();
  itemOfMatch_.clear();
  clearMeasurements();
  extend(next);
  if (oldExtents.empty() || !canMeasure) return std::nullopt;

  // Each old measured entry's place among the new entries. A header stands right before the
  // first match of its page, so it follows that match.
  std::vector<int> newEntryOf(oldExtents.size());
  for (size_t k = 0; k < oldExtents.size(); ++k) {
    const int item = oldItems[k];
    if (item >= 0) {
      newEntryOf[k] = itemOfMatch_[newIndices[item]];
    } else {
      // A header is added only together with a match, and `oldItems` holds unmeasured entries too,
      // so the entry at k + 1 exists even if the header was the last one measured.
      newEntryOf[k] = itemOfMatch_[newIndices[oldItems[k + 1]]] - 1;
    }
  }
  std::unordered_map<int, double> oldExtentOf;
  for (size_t k = 0; k < oldExtents.size(); ++k) oldExtentOf[newEntryOf[k]] = oldExtents[k];
  const int last = newEntryOf.back();
  // Fills the prefix up to the last old measured entry, measuring only the newcomers. If a page
  // with one match goes in front of the measured entries 0 to 2, these move to 2 to 4 and only 0
  // and 1 are measured.
  for (int entry = 0; entry <= last; ++entry) {
    const auto known = oldExtentOf.find(entry);
    appendMeasurement(known != oldExtentOf.end() ? known->second : measure(entry) + kGap);
  }

  if (!scrollOffset) return std::nullopt;
  // The entry at the top of the view keeps its place on screen.
  size_t top = 0;
  for (size_t k = 0; k < oldOffsets.size() && oldOffsets[k] <= *scrollOffset; ++k) top = k;
  // With old offsets {0, 20, 50} and a scroll offset of 25, entry 1 is at the top; if 50 units of
  // new entries precede it, its offset becomes 70 and the view moves to 75.
  const double shift = offsets_[newEntryOf[top]] - oldOffsets[top];
  if (shift == 0) return std::nullopt;
  return *scrollOffset + shift;
}

void SearchResultList::measure(const Measure& measure, std::optional<int> upTo,
                               const Clock& clock) {
  const int64_t began = clock();
  const int last = upTo ? std::min(*upTo, static_cast<int>(items_.size()) - 1)
                        : static_cast<int>(items_.size()) - 1;
  while (static_cast<int>(extents_.size()) <= last) {
    appendMeasurement(measure(static_cast<int>(extents_.size())) + kGap);
    // Checked after an entry is measured, so even a slow callback advances the list by one entry
    // in each pass.
    if (!upTo && clock() - began >= kMeasureBudgetUs) break;
  }
}

void SearchResultList::clearMeasurements() {
  extents_.clear();
  offsets_.clear();
}

void SearchResultList::appendMeasurement(double extent) {
  // The offset goes first: `extents_.back()` must still be the extent of the previous entry.
  offsets_.push_back(offsets_.empty() ? 0.0 : offsets_.back() + extents_.back());
  extents_.push_back(extent);
}

double SearchResultList::measuredExtent() const {
  return offsets_.empty() ? 0.0 : offsets_.back() + extents_.back();
}

int SearchResultList::entryAtOffset(double offset) const {
  // With offsets {0, 20, 50}, offset 20 gives entry 1 and offset 49 as well; anything past the
  // last start gives the last measured entry.
  const auto after = std::upper_bound(offsets_.begin(), offsets_.end(), offset);
  return after == offsets_.begin() ? 0 : static_cast<int>(after - offsets_.begin()) - 1;
}

std::optional<int> SearchResultList::shownCurrentIndex(
    std::optional<int> currentIndex, const std::vector<PdfTextMatch>& current) const {
  if (!currentIndex || *currentIndex < 0 || *currentIndex >= static_cast<int>(current.size()) ||
      !snapshot_) {
    return std::nullopt;
  }
  const PdfTextMatch& match = current[*currentIndex];
  const auto& shown = *snapshot_;
  // The snapshot may differ from the searcher's list, so the same index is tried first and the
  // whole snapshot is scanned only if another match stands there.
  if (*currentIndex < static_cast<int>(shown.size()) && shown[*currentIndex] == match) {
    return currentIndex;
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == match) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace vv
