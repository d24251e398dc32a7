/*
 * Captures up to 64 raw frames of the calling thread and formats them as numbered lines, using "?"
 * when symbol names cannot be obtained.
 */
#include "app/platform/stack_trace.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace vv {

std::string currentStackTrace(int skipFrames) {
  constexpr int kMaxFrames = 64;
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  // backtrace_symbols allocates the whole table as one block, so a single free releases it.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                       &std::free);
  std::string trace;
  // Frame 0 is this function. With skipFrames 1 the trace starts at frame 2, printed as #0.
  const int first = 1 + (skipFrames > 0 ? skipFrames : 0);
  for (int i = first; i < count; ++i) {
    if (!trace.empty()) trace += '\n';
    trace += "#" + std::to_string(i - first) + " ";
    trace += symbols ? symbols.get()[i] : "?";
  }
  return trace;
}

}  // namespace vv
