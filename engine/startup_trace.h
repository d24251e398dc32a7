#pragma once
// Start-up milestones for measuring: with VELVARINE_TRACE=1 in the environment, each milestone
// writes one line "[velvarine-trace] <monotonic ms> <milestone>" to standard error. The clock is
// CLOCK_MONOTONIC, shared by every process on the machine, so lines of the launcher, the
// application library and a benchmark can be compared.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vv {

inline bool startupTraceEnabled() {
  static const bool enabled = [] {
    const char* value = std::getenv("VELVARINE_TRACE");
    return value && std::strcmp(value, "1") == 0;
  }();
  return enabled;
}

inline void traceStartupMilestone(const char* milestone) {
  if (!startupTraceEnabled()) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  double ms = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
  std::fprintf(stderr, "[velvarine-trace] %.3f %s\n", ms, milestone);
  std::fflush(stderr);
}

}  // namespace vv
