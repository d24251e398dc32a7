#pragma once
// The platform's e-mail composer: opening a pre-filled message, with attachments, in the user's
// mail program. Linux offers no such interface; its composer reports that it is unavailable.

#include <string>
#include <vector>

#include "base/future.h"

namespace vv {

struct EmailMessage {
  std::vector<std::string> recipients;
  std::string subject;
  std::string body;
  std::vector<std::string> attachmentPaths;
  bool isHtml = false;
};

class EmailComposer {
 public:
  virtual ~EmailComposer() = default;
  // Whether messages with attachments can be composed here.
  virtual Future<bool> isAvailable() = 0;
  // Opens the composer; fails when it cannot.
  virtual Future<Unit> send(const EmailMessage& message) = 0;

  // The composer of this platform (on Linux: always unavailable).
  static EmailComposer& system();
};

}  // namespace vv
