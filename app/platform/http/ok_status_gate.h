#pragma once
// A body sink that passes the body on only for status 200: any other answer ends the exchange
// after its head, so an error page never reaches a file or a parser.

#include <memory>

#include "app/platform/http/http_types.h"

namespace vv {

class OkStatusGate : public HttpBodySink {
 public:
  explicit OkStatusGate(std::shared_ptr<HttpBodySink> inner) : inner_(std::move(inner)) {}
  bool onResponse(const HttpResponseHead& head) override {
    passed_ = head.status == 200;
    return passed_ && inner_->onResponse(head);
  }
  bool onData(const char* data, size_t size) override { return inner_->onData(data, size); }
  void onEnd() override {
    if (passed_) inner_->onEnd();
  }

 private:
  std::shared_ptr<HttpBodySink> inner_;
  bool passed_ = false;
};

}  // namespace vv
