#pragma once
// Covers for embedded web views: while a menu drawn by the application is open, web views that
// would draw over it are hidden. Obtaining a cover returns its release, to be called exactly once.
// Linux has no embedded web view, so the process-wide service does nothing.

#include <functional>

namespace vv {

class WebViewCoverService {
 public:
  virtual ~WebViewCoverService() = default;
  // The release of the new cover.
  virtual std::function<void()> obtainCover() = 0;

  // The process-wide service (a no-op on Linux).
  static WebViewCoverService& instance();
};

}  // namespace vv
