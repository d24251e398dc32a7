#pragma once
// What the application asks of the URL launcher plug-in (GTK-free).

#include <string>

#include "base/future.h"

namespace vv {

inline constexpr const char* kUrlLauncherPluginName = "UrlLauncherPlugin";

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;
  // Whether the desktop has a default handler for the address's scheme.
  virtual Future<bool> canLaunch(const std::string& url) = 0;
  // Opens the address in the external application; false when that failed.
  virtual Future<bool> launch(const std::string& url) = 0;
};

}  // namespace vv
