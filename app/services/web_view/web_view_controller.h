#pragma once
// An embedded web view as the web view services see it. Only platforms with an embedded browser
// create one; on Linux none ever exists.

#include <string>

#include "base/future.h"

namespace vv {

class WebViewController {
 public:
  virtual ~WebViewController() = default;
  // Runs `script` in the page; its result as text (JSON), or an error.
  virtual Future<std::string> runJavaScriptReturningResult(const std::string& script) = 0;
  // How the native side recognises this web view.
  virtual std::string nativeIdentifier() const = 0;
};

}  // namespace vv
