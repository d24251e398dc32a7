#pragma once
// Turns a support request into an e-mail the user sends from their own mail program: the logs are
// packed into a private temporary ZIP archive, the e-mail composer is tried with the archive
// attached, then a "mailto:" link, and finally the caller is told to show the text for manual
// sending. Also removes its archives: the current one at quit, stale ones at start.
//
// The single instance lives until the process ends. Its providers are set to the system defaults
// at construction; the "mailto:" launcher is a desktop plug-in and must be set by whoever owns
// it (without one, "mailto:" links count as not launchable). All calls on the UI thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/email_composer.h"
#include "app/platform/process_runner.h"
#include "app/services/support_email/support_request.h"
#include "base/future.h"
#include "plugins/api/url_launcher.h"

namespace vv {

class SupportEmailService {
 public:
  static SupportEmailService& instance();

  static constexpr const char* kArchiveDirectoryPrefix = "velvarine-support-";
  static constexpr const char* kArchiveFileName = "support-logs.zip";

  // Replaceable providers (tests and other platforms). Pointers are not owned.
  std::string supportAddress;                                         // the build setting
  std::function<std::optional<std::string>()> logsDirectoryProvider;  // the log service's
  std::function<Future<Unit>(const EmailMessage& message)> emailComposerInvoker;
  UrlLauncher* mailtoLauncher = nullptr;
  std::function<Future<SupportMetadata>()> metadataProvider;
  std::function<Future<Unit>(const std::string& message, std::optional<std::string> stackTrace)>
      errorLogger;  // the log service's `log`
  std::function<SupportPlatform()> platformResolver;
  std::function<std::string()> temporaryDirectoryProvider;
  std::function<Future<bool>(const std::string& path)> fileRevealer;  // the log service's
  std::function<Future<bool>()> attachmentCapabilityProvider;
  ProcessRunner* processRunner = nullptr;  // runs "chmod"

  // Never fails: every failure is logged and turned into the next step, at worst `fallback`.
  Future<SupportComposeResult> composeSupportEmail(const std::string& description, bool includeLogs,
                                                   const std::string& summary,
                                                   SupportRequestType type);
  // Opens the folder holding the archive; false for an empty path or when that fails.
  Future<bool> revealOrShareAttachment(const std::string& path, const SupportShareOrigin& origin);
  // Deletes this run's archive folder, if any (quit flow, exit hook). A call while an earlier
  // deletion is still under way completes only once that one has. Never fails.
  Future<Unit> deleteLogsArchive();
  // Deletes archive folders of earlier runs older than 24 hours (only folders of this user with
  // mode 700, never through a link) and the archive earlier versions kept in the logs folder.
  // Never fails.
  Future<Unit> deleteStaleLogsArchives();
  // The archive folder made in this run, if any.
  const std::optional<std::string>& currentArchiveDirectory() const {
    return archiveDirectoryPath_;
  }

  SupportEmailService();
  SupportEmailService(const SupportEmailService&) = delete;
  SupportEmailService& operator=(const SupportEmailService&) = delete;

 private:
  struct Request;
  // Logs through the error logger and waits for it; never fails.
  Future<Unit> _safeLog(const std::string& message);
  Future<SupportComposeResult> continueWithMetadata(std::shared_ptr<Request> request);
  Future<SupportComposeResult> continueWithArchive(std::shared_ptr<Request> request);
  Future<SupportComposeResult> tryComposer(std::shared_ptr<Request> request);
  Future<SupportComposeResult> tryMailto(std::shared_ptr<Request> request);
  Future<SupportComposeResult> fallbackAfterLog(std::shared_ptr<Request> request,
                                                 const std::string& message);
  Future<bool> _canAttachFiles();
  // The archive's path, none when there is nothing to pack.
  Future<std::optional<std::string>> _createLogsArchiveIfAvailable();
  // Reuses this run's folder while it exists, else makes a new private one.
  Future<std::string> _archiveDirectory(bool reuseCurrent);

  std::optional<std::string> archiveDirectoryPath_;
  // Every deletion started so far; done when they all are.
  Future<Unit> archiveDeletions_ = readyUnit();
};

}  // namespace vv
