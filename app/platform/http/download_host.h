#pragma once
// The base address of the host that serves the books, their manifests and the release record.

#include <string>

namespace vv {

// VELVARINE_DOWNLOAD_HOST from the environment when set and not empty (tests and the demo point it
// at a loopback server), else the build setting. Without a trailing slash.
std::string downloadHostBaseUrl();

}  // namespace vv
