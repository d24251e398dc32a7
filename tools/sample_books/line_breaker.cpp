#include "tools/sample_books/line_breaker.h"

#include <sstream>

namespace vv::samples {
namespace {

std::vector<std::string> splitParts(const std::string& word) {
  std::vector<std::string> parts(1);
  for (char c : word) {
    if (c == '~') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

std::string joinParts(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) out += parts[i];
  return out;
}

}  // namespace

std::string stripMarks(const std::string& markedText) {
  std::string out;
  for (char c : markedText) {
    if (c != '~') out += c;
  }
  return out;
}

std::vector<std::string> breakLines(const std::string& markedText, double maxWidth,
                                    const MeasureText& measure) {
  // Words are measured one by one (they repeat, so the caller can cache them); a line is as wide
  // as its words and the spaces between them.
  const double space = measure(" ");
  std::vector<std::string> lines;
  std::string line;
  double width = 0;

  std::istringstream words(markedText);
  std::string word;
  while (words >> word) {
    std::vector<std::string> parts = splitParts(word);
    std::string plain = joinParts(parts, 0, parts.size());
    double wordWidth = measure(plain);
    if (line.empty()) {
      line = plain;
      width = wordWidth;
      continue;
    }
    if (width + space + wordWidth <= maxWidth) {
      line += " " + plain;
      width += space + wordWidth;
      continue;
    }
    // Hyphenate: the longest first part (keeping at least one part for the next line) that fits.
    size_t split = 0;
    for (size_t k = parts.size() - 1; k >= 1; --k) {
      if (width + space + measure(joinParts(parts, 0, k) + "-") <= maxWidth) {
        split = k;
        break;
      }
    }
    if (split > 0) {
      lines.push_back(line + " " + joinParts(parts, 0, split) + "-");
      line = joinParts(parts, split, parts.size());
    } else {
      lines.push_back(line);
      line = plain;
    }
    width = measure(line);
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace vv::samples
