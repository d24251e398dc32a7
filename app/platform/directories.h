#pragma once
// Where the program keeps its files.

#include <string>

namespace vv {

class DirectoryProvider {
 public:
  virtual ~DirectoryProvider() = default;
  // $XDG_DATA_HOME/velvarine (default ~/.local/share/velvarine); not created here.
  virtual std::string applicationSupportDirectory() const = 0;
  // The system temporary directory (honours TMPDIR).
  virtual std::string temporaryDirectory() const = 0;
  // $XDG_CONFIG_HOME/velvarine (default ~/.config/velvarine).
  virtual std::string configDirectory() const = 0;

  static DirectoryProvider& system();
};

}  // namespace vv
