#pragma once
// The running program's name, version and build number (from the build settings).

#include <string>

namespace vv {

struct PackageInfo {
  std::string appName;
  std::string version;
  std::string buildNumber;

  static PackageInfo current();
};

}  // namespace vv
