#pragma once
// What the window shows when the start-up sequence fails: the reason, in a window the user can
// see and close (the program would otherwise keep running without a visible window).

#include <string>

namespace vv {

class EngineHost;

void showStartupFailure(EngineHost& host, const std::string& reason);

}  // namespace vv
