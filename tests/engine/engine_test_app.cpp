// An application library for the engine tests: remembers what its entry point received.

#include <string>
#include <vector>

#include "engine/engine_host.h"

namespace {
// Null until the entry point has run; each call replaces it without taking ownership.
vv::EngineHost* lastHost = nullptr;
std::vector<std::string> lastArguments;
int calls = 0;
}  // namespace

// C linkage and default visibility keep the name plain and exported, so that it can be looked up
// by string with dlsym.
extern "C" __attribute__((visibility("default"))) void velvarine_app_main(int argc,
                                                                          const char* const* argv,
                                                                          vv::EngineHost* host) {
  ++calls;
  lastHost = host;
  // Copies the strings, so the record does not depend on argv after the call returns.
  lastArguments.assign(argv, argv + argc);
}

extern "C" __attribute__((visibility("default"))) int engine_test_app_calls() {
  return calls;
}
extern "C" __attribute__((visibility("default"))) vv::EngineHost* engine_test_app_host() {
  return lastHost;
}
extern "C" __attribute__((visibility("default"))) const std::vector<std::string>*
engine_test_app_arguments() {
  return &lastArguments;
}
