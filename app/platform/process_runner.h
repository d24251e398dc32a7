#pragma once
// Runs an external program with an argument vector (never through a shell) off the UI thread.

#include <string>
#include <vector>

#include "base/future.h"

namespace vv {

struct ProcessResult {
  int exitCode = -1;
  std::string standardError;
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // Looks `executable` up on PATH. The future fails when the program cannot be started.
  virtual Future<ProcessResult> run(const std::string& executable,
                                    const std::vector<std::string>& arguments) = 0;

  static ProcessRunner& system();
};

}  // namespace vv
