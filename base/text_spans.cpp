/*
 * Maps character offsets to byte offsets by scanning the whole text on each call, then finds spans
 * or slices in characters. The table has one entry more than there are characters, so the end of
 * the last one can be looked up too.
 */
#include "base/text_spans.h"

#include <vector>

#include "base/utf8.h"

namespace vv {
namespace {

// Byte offsets of each character's start, plus the end.
std::vector<size_t> characterStarts(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size();) {
    starts.push_back(i);
    const size_t length = utf8SequenceLength(text, i);
    // Steps one byte where no sequence length is found, so the loop still ends.
    i += length == 0 ? 1 : length;
  }
  starts.push_back(text.size());
  return starts;
}

bool isSpace(std::string_view text, size_t byte) {
  const char c = text[byte];
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

TextSpan textSpanAt(std::string_view text, size_t offset, TextUnit unit) {
  const std::vector<size_t> starts = characterStarts(text);
  const size_t count = starts.size() - 1;
  if (count == 0) return {};
  if (offset >= count) offset = count - 1;
  switch (unit) {
    case TextUnit::character:
      return {offset, offset + 1};
    case TextUnit::word: {
      auto space = [&](size_t i) { return isSpace(text, starts[i]); };
      // A word starts at a non-space that is first or follows a space. In "ab  cd", offset 2 walks
      // back to 0 and on to 4, giving {0, 4}.
      auto wordStart = [&](size_t i) { return !space(i) && (i == 0 || space(i - 1)); };
      size_t start = offset;
      while (start > 0 && !wordStart(start)) --start;
      size_t end = offset + 1;
      while (end < count && !wordStart(end)) ++end;
      return {start, end};
    }
    case TextUnit::line: {
      auto newline = [&](size_t i) { return text[starts[i]] == '\n'; };
      size_t start = offset;
      while (start > 0 && !newline(start - 1)) --start;
      // Starts at the offset itself, so a line break belongs to the line it ends: in "a\nb",
      // offset 1 gives {0, 2}.
      size_t end = offset;
      while (end < count && !newline(end)) ++end;
      return {start, end < count ? end + 1 : count};
    }
  }
  return {};
}

std::string_view utf8Slice(std::string_view text, size_t start, size_t end) {
  const std::vector<size_t> starts = characterStarts(text);
  const size_t count = starts.size() - 1;
  // The end is clamped first, so that start, limited by it, also stays inside the table.
  if (end > count) end = count;
  if (start > end) start = end;
  return text.substr(starts[start], starts[end] - starts[start]);
}

}  // namespace vv
