#pragma once
// A readable trace of the calling thread's stack, for log entries that have no other trace
// (toolkit warnings, failures caught far from where they were raised).

#include <string>

namespace vv {

// One frame per line, innermost first, leaving out this function and `skipFrames` callers.
std::string currentStackTrace(int skipFrames = 0);

}  // namespace vv
