#pragma once
// The platform whose conventions a shortcut label follows.

namespace vv {

enum class TargetPlatform { android, fuchsia, iOS, linux_, macOS, windows };

}  // namespace vv
