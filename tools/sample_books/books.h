#pragma once
// The two sample books.

#include <string>

namespace vv::samples {

// "The Orvalis Handbook": about 120 A4 pages of music theory with a three-level outline,
// internal and external links, hyphenated line ends, ligatures and staff diagrams.
void writeHandbook(const std::string& path, const std::string& version);

// "User's Manual": about 30 pages of mixed sizes and orientations.
void writeUserManual(const std::string& path, const std::string& version);

}  // namespace vv::samples
