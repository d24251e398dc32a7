#include "app/services/log/debug_print.h"

#include <cstdio>
#include <mutex>

namespace vv {

namespace {
void printToStandardError(const std::string& message, std::optional<int>) {
  // One write per message so that lines from several threads do not interleave.
  const std::string line = message + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::mutex& slotMutex() {
  static std::mutex m;
  return m;
}
DebugPrintFunction& slot() {
  static auto* function = new DebugPrintFunction(printToStandardError);  // lives until exit
  return *function;
}
}  // namespace

void debugPrint(const std::string& message, std::optional<int> wrapWidth) {
  auto function = currentDebugPrint();
  if (function) function(message, wrapWidth);
}

DebugPrintFunction currentDebugPrint() {
  std::lock_guard lock(slotMutex());
  return slot();
}

void setDebugPrint(DebugPrintFunction function) {
  std::lock_guard lock(slotMutex());
  slot() = function ? std::move(function) : DebugPrintFunction(printToStandardError);
}

}  // namespace vv
