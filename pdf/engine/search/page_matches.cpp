/*
 * Turns the ranges a pattern finds in a page's text into matches with context and highlight
 * rectangles, one rectangle for each run of boxes on the same line.
 */
#include "pdf/engine/search/page_matches.h"

#include <algorithm>

namespace vv {
namespace {

bool isLeadSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool isTrailSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Two boxes sit on one line when they overlap vertically by at least half the lower one.
bool sameLine(const Rect& line, const Rect& box) {
  // A line spanning 100 to 112 and a box from 104 to 110 overlap by 6, at least half of 6, so they
  // join. A box from 114 to 126 gives -2 and starts a new line.
  const double overlap = std::min(line.bottom(), box.bottom()) - std::max(line.top(), box.top());
  return overlap >= 0.5 * std::min(line.height, box.height);
}

Rect unite(const Rect& a, const Rect& b) {
  return Rect::fromLTRB(std::min(a.left(), b.left()), std::min(a.top(), b.top()),
                        std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}

}  // namespace

std::vector<Rect> mergeLineBoxes(const std::vector<Rect>& boxes, int start, int end) {
  std::vector<Rect> lines;
  end = std::min(end, static_cast<int>(boxes.size()));
  for (int i = std::max(start, 0); i < end; ++i) {
    const Rect& box = boxes[i];
    if (box.isEmpty()) continue;
    // Only the latest line is compared, so the boxes must come in reading order for a line to end
    // up as one rectangle.
    if (!lines.empty() && sameLine(lines.back(), box)) {
      lines.back() = unite(lines.back(), box);
    } else {
      lines.push_back(box);
    }
  }
  return lines;
}

std::vector<PdfTextMatch> findPageMatches(int pageNumber, const PdfPageText& page,
                                          const CompiledTextPattern& pattern) {
  const std::u16string& text = page.text;
  const int length = static_cast<int>(text.size());
  std::vector<PdfTextMatch> matches;
  for (const TextRange& range : pattern.findAll(text)) {
    int from = std::max(0, range.start - PdfTextSearcher::kContextLength);
    // A trail surrogate here has lost its lead to the cut, so the context starts one unit later;
    // the end is trimmed likewise. Both tests stop at the match's own bounds.
    if (from < range.start && isTrailSurrogate(text[from])) ++from;
    int to = std::min(length, range.end + PdfTextSearcher::kContextLength);
    if (to > range.end && isLeadSurrogate(text[to - 1])) --to;
    PdfTextMatch match;
    match.pageNumber = pageNumber;
    match.start = range.start;
    match.end = range.end;
    match.context = text.substr(from, to - from);
    // Lets a reader find the match inside the context: with start 50 and contextStart 20 it begins
    // at offset 30.
    match.contextStart = from;
    match.rects = mergeLineBoxes(page.boxes, range.start, range.end);
    matches.push_back(std::move(match));
  }
  return matches;
}

}  // namespace vv
