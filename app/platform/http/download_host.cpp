/*
 * Reads the environment on each call and strips slashes in a loop: "host//" gives "host", and "//"
 * gives an empty string.
 */
#include "app/platform/http/download_host.h"

#include <cstdlib>

#include "velvarine/build_config.h"

namespace vv {

std::string downloadHostBaseUrl() {
  const char* fromEnvironment = std::getenv("VELVARINE_DOWNLOAD_HOST");
  std::string base =
      (fromEnvironment && *fromEnvironment) ? fromEnvironment : VELVARINE_DOWNLOAD_HOST;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

}  // namespace vv
