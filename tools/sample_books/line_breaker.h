#pragma once
// Greedy line breaking with hyphenation. Words carry their hyphenation points as '~'
// ("har~mo~ny"); a word that does not fit is split at the last point that lets its first part,
// followed by a real hyphen, still fit on the line.

#include <functional>
#include <string>
#include <vector>

namespace vv::samples {

// Width of a piece of text in points.
using MeasureText = std::function<double(const std::string&)>;

std::vector<std::string> breakLines(const std::string& markedText, double maxWidth,
                                    const MeasureText& measure);

// The text without hyphenation marks.
std::string stripMarks(const std::string& markedText);

}  // namespace vv::samples
