/*
 * Supplies one shared composer whose futures are already complete: availability is false, and
 * sending fails through the future rather than by a throw, so callers have one failure path.
 */
#include "app/platform/email_composer.h"

#include <stdexcept>

namespace vv {

namespace {
class UnavailableEmailComposer final : public EmailComposer {
 public:
  Future<bool> isAvailable() override { return Future<bool>::ready(false); }
  Future<Unit> send(const EmailMessage&) override {
    return Future<Unit>::failed(std::make_exception_ptr(
        std::runtime_error("No e-mail composer is available on this platform")));
  }
};
}  // namespace

EmailComposer& EmailComposer::system() {
  static UnavailableEmailComposer composer;
  return composer;
}

}  // namespace vv
