#pragma once

namespace vv {

// Which brightness the application uses: the system's, or one the user chose.
enum class ThemeMode { system, light, dark };

}  // namespace vv
