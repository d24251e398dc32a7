#pragma once
// A method channel to the native side of the embedded web view. On Linux nothing answers: every
// call completes at once with no answer.

#include <optional>
#include <string>

#include "base/future.h"

namespace vv {

class WebViewNativeChannel {
 public:
  explicit WebViewNativeChannel(std::string name) : name_(std::move(name)) {}
  virtual ~WebViewNativeChannel() = default;
  const std::string& name() const { return name_; }
  // The native answer, none when nothing answers. May fail when the native side reports an error.
  virtual Future<std::optional<std::string>> invoke(const std::string& method,
                                                    const std::string& argument = {}) {
    (void)method;
    (void)argument;
    return Future<std::optional<std::string>>::ready(std::nullopt);
  }

 private:
  std::string name_;
};

// Whether this platform can create an embedded web view: false on Linux.
inline bool canBuildEmbeddedWebViewController() { return false; }

}  // namespace vv
