/*
 * Supplies a process-wide service whose covers hide nothing and whose releases do nothing, yet can
 * be called normally.
 */
#include "app/widgets/overflow_rail/web_view_cover.h"

namespace vv {
namespace {

class NoWebViewCover final : public WebViewCoverService {
 public:
  std::function<void()> obtainCover() override {
    return [] {};
  }
};

}  // namespace

WebViewCoverService& WebViewCoverService::instance() {
  static NoWebViewCover service;
  return service;
}

}  // namespace vv
