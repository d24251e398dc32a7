#pragma once
// The values a support request is made of and what composing it answers.

#include <map>
#include <optional>
#include <string>

namespace vv {

// In this order on the support page.
enum class SupportRequestType { bugReport, featureRequest, other };

inline const char* supportRequestTypeLabel(SupportRequestType type) {
  switch (type) {
    case SupportRequestType::bugReport:
      return "Bug Report";
    case SupportRequestType::featureRequest:
      return "Feature Request";
    case SupportRequestType::other:
      return "Other";
  }
  return "Other";
}

enum class SupportComposeStatus {
  composerLaunchedVerifyAttachment,  // the composer opened with the archive attached
  mailtoManualAttach,                // the mail program opened; any archive is attached by hand
  fallback,                          // nothing could be opened; the page shows what to send
};

struct SupportComposeResult {
  SupportComposeStatus status = SupportComposeStatus::fallback;
  std::string subject;
  std::string body;
  std::optional<std::string> attachmentPath;  // the archive, when one was made
};

enum class SupportPlatform { linux_ };

// "SupportPlatform.<name>", as it appears in log messages.
inline const char* supportPlatformText(SupportPlatform platform) {
  switch (platform) {
    case SupportPlatform::linux_:
      return "SupportPlatform.linux";
  }
  return "SupportPlatform.linux";
}

// "app", "version", "build", "platform", "os".
using SupportMetadata = std::map<std::string, std::string>;

// Where the requesting view is on screen (passed on to a share sheet where there is one).
struct SupportShareOrigin {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

}  // namespace vv
