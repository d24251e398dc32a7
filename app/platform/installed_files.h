#pragma once
// The program's installed data (images, the application icon, fonts, licences) lives under
// share/velvarine: above the application library's folder in the build tree (build/lib →
// build/share) and in the installed layout (bin/lib → share), else in the XDG data directories.

#include <optional>
#include <string>

namespace vv {

// The file `name` of the data folder `folder` ("" for the data root, "fonts", …): first in the
// directory named by the environment variable `overrideVariable` when it is set, then in
// share/velvarine/`folder` at each place above. None when it is not installed.
std::optional<std::string> findInstalledFile(const std::string& folder, const std::string& name,
                                             const char* overrideVariable);

}  // namespace vv
