#pragma once
// Generated texts for the search benchmark: a page of prose as the engine extracts it, and list
// labels as the settings and shortcut lists show them.

#include <string>
#include <vector>

namespace vv::bench {

// About `length` code units of prose in lines of about 70, with words hyphenated at line ends
// (U+0002, no line feed), ligature characters (U+FB01, U+FB02) and font ligature codes (U+0012).
// Each phrase of `plant` appears a few times.
std::u16string samplePageText(size_t length, const std::vector<std::u16string>& plant);

// `count` labels of a few words, some with accented letters (UTF-8).
std::vector<std::string> sampleLabels(size_t count);

}  // namespace vv::bench
