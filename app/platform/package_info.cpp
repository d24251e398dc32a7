/*
 * Fills a PackageInfo from three macros of the build configuration.
 */
#include "app/platform/package_info.h"

#include "velvarine/build_config.h"

namespace vv {

PackageInfo PackageInfo::current() {
  return PackageInfo{VELVARINE_APP_NAME, VELVARINE_VERSION, VELVARINE_BUILD_NUMBER};
}

}  // namespace vv
