/*
 * Runs a support request as a chain of futures: trim the texts, read the metadata, build the body,
 * pack the logs if asked, then try composer, "mailto:" link and fallback. One shared `Request`
 * travels through the steps and collects subject, body and archive path, so whichever step ends
 * the chain can answer with what was gathered up to then. Failures are logged and then lead on to
 * a later step, so logging itself must not fail. The continuations capture `this`, so the service
 * has to outlive the requests under way.
 */
#include "app/services/support_email/support_email_service.h"

#include "app/platform/background.h"
#include "app/platform/directories.h"
#include "app/services/log/app_log_service.h"
#include "app/services/support_email/support_email_text.h"
#include "base/error_text.h"
#include "base/future.h"
#include "velvarine/build_config.h"

namespace vv {

using Result = SupportComposeResult;

// One support request on its way through the steps.
struct SupportEmailService::Request {
  SupportRequestType type;
  bool includeLogs;
  std::string summary;      // trimmed
  std::string description;  // trimmed
  std::string subject;
  std::string body;
  // Stays empty when logs were not asked for, when there was nothing to pack, or when the metadata
  // lookup or the packing failed.
  std::optional<std::string> archivePath;

  // Hands over the archive path whatever the status, since after a link or the fallback the user
  // has to find the file and attach it by hand.
  Result result(SupportComposeStatus status) const {
    return Result{status, subject, body, archivePath};
  }
};

SupportEmailService& SupportEmailService::instance() {
  static auto* service = new SupportEmailService();  // process-wide; never destroyed
  return *service;
}

// The function defaults look their system service up when called, not here; the process runner
// alone is fetched at once. `mailtoLauncher` stays null until its owner sets it.
SupportEmailService::SupportEmailService() : supportAddress(VELVARINE_SUPPORT_ADDRESS) {
  logsDirectoryProvider = [] { return AppLogService::instance().logsDirectory(); };
  emailComposerInvoker = [](const EmailMessage& message) {
    return EmailComposer::system().send(message);
  };
  metadataProvider = [] { return runInBackground([] { return readSupportMetadata(); }); };
  errorLogger = [](const std::string& message, std::optional<std::string> stackTrace) {
    return AppLogService::instance().log(message, std::move(stackTrace));
  };
  platformResolver = [] { return SupportPlatform::linux_; };
  temporaryDirectoryProvider = [] { return DirectoryProvider::system().temporaryDirectory(); };
  fileRevealer = [](const std::string& path) { return AppLogService::instance().revealFile(path); };
  attachmentCapabilityProvider = [] { return EmailComposer::system().isAvailable(); };
  processRunner = &ProcessRunner::system();
}

// `attempt` covers a logger that throws at once, the second handler one whose future fails. Both
// end in a ready value, so callers can chain a success handler alone.
Future<Unit> SupportEmailService::_safeLog(const std::string& message) {
  // C++ exceptions carry no stack trace, so none is passed on.
  return attempt<Unit>([&] { return errorLogger(message, std::nullopt); })
      .chain([](const Unit&) { return readyUnit(); },
             [](std::exception_ptr) { return readyUnit(); });
}

// Trims before building the subject, so " Crash " sent as a bug report gives "[Bug Report] Crash".
// The request is shared because its continuations can run after this call has returned.
Future<SupportComposeResult> SupportEmailService::composeSupportEmail(
    const std::string& description, bool includeLogs, const std::string& summary,
    SupportRequestType type) {
  auto request = std::make_shared<Request>();
  request->type = type;
  request->includeLogs = includeLogs;
  request->summary = trimmedText(summary);
  request->description = trimmedText(description);
  request->subject = buildSupportSubject(type, request->summary);
  return continueWithMetadata(request);
}

// A failed lookup skips the archive and both launchers: the body is built with "Unknown" for each
// metadata value and the request goes straight to the fallback.
Future<SupportComposeResult> SupportEmailService::continueWithMetadata(
    std::shared_ptr<Request> r) {
  auto bodyWith = [this, r](const SupportMetadata* metadata) {
    return buildSupportBody(r->type, supportAddress, r->summary, r->description, r->includeLogs,
                            metadata);
  };
  return attempt<SupportMetadata>([&] { return metadataProvider(); })
      .chain(
          [this, r, bodyWith](const SupportMetadata& metadata) {
            r->body = bodyWith(&metadata);
            return continueWithArchive(r);
          },
          [this, r, bodyWith](std::exception_ptr error) {
            r->body = bodyWith(nullptr);
            return fallbackAfterLog(r, "SupportEmailService: metadata lookup failed (" +
                                            errorText(error) + "); showing fallback panel.");
          });
}

Future<SupportComposeResult> SupportEmailService::continueWithArchive(std::shared_ptr<Request> r) {
  if (!r->includeLogs) return tryComposer(r);
  // `attempt` is needed although the call answers a future: it first asks the logs directory
  // provider, which may throw right here.
  return attempt<std::optional<std::string>>([&] { return _createLogsArchiveIfAvailable(); })
      .chain(
          [this, r](const std::optional<std::string>& archive) {
            r->archivePath = archive;
            return tryComposer(r);
          },
          [this, r](std::exception_ptr error) {
            return fallbackAfterLog(r, "SupportEmailService: log archive creation failed (" +
                                            errorText(error) + "); showing fallback panel.");
          });
}

// Sets the order of the launchers: the composer if there is an archive and files can be attached,
// else the link, which also follows a composer that fails. Whatever still fails inside, tryMailto
// included, comes out as one failed future, which the last handler logs and turns into the
// fallback.
Future<SupportComposeResult> SupportEmailService::tryComposer(std::shared_ptr<Request> r) {
  auto composerThenMailto = attempt<Result>([&]() -> Future<Result> {
    if (!r->archivePath) return tryMailto(r);
    return _canAttachFiles().chain(
        [this, r](const bool& canAttach) -> Future<Result> {
          if (!canAttach) return tryMailto(r);
          EmailMessage message{{supportAddress}, r->subject, r->body, {*r->archivePath}, false};
          return attempt<Unit>([&] { return emailComposerInvoker(message); })
              .chain(
                  [r](const Unit&) {
                    return Future<Result>::ready(
                        r->result(SupportComposeStatus::composerLaunchedVerifyAttachment));
                  },
                  [this, r](std::exception_ptr error) {
                    return _safeLog("SupportEmailService: launch with attachment failed (" +
                                    errorText(error) + "); using mailto instead.")
                        .chain([this, r](const Unit&) { return tryMailto(r); });
                  });
        },
        [](std::exception_ptr error) { return Future<Result>::failed(error); });
  });
  return composerThenMailto.chain(
      [](const Result& result) { return Future<Result>::ready(result); },
      [this, r](std::exception_ptr error) {
        return fallbackAfterLog(r, "SupportEmailService: composer/platform step failed (" +
                                        errorText(error) + "); showing fallback panel.");
      });
}

// Treats two kinds of failure differently. A missing launcher or an answer of false is logged here
// with the platform and ends in the fallback; an exception is handed up as a failed future for
// tryComposer to log.
Future<SupportComposeResult> SupportEmailService::tryMailto(std::shared_ptr<Request> r) {
  auto notLaunched = [this, r]() {
    return fallbackAfterLog(
        r, std::string("SupportEmailService: mailto launch returned false for ") +
               supportPlatformText(platformResolver()) + "; showing fallback panel.");
  };
  if (!mailtoLauncher) return notLaunched();
  const std::string uri = buildMailtoUri(supportAddress, r->subject, r->body);
  // `uri` is captured by copy in the handler below because the launch needs it again, possibly
  // after this function has returned.
  return attempt<bool>([&] { return mailtoLauncher->canLaunch(uri); })
      .chain(
          [this, r, uri, notLaunched](const bool& canLaunch) -> Future<Result> {
            if (!canLaunch) return notLaunched();
            return attempt<bool>([&] { return mailtoLauncher->launch(uri); })
                .chain(
                    [r, notLaunched](const bool& launched) {
                      return launched ? Future<Result>::ready(
                                            r->result(SupportComposeStatus::mailtoManualAttach))
                                      : notLaunched();
                    },
                    [](std::exception_ptr error) { return Future<Result>::failed(error); });
          },
          [](std::exception_ptr error) { return Future<Result>::failed(error); });
}

// The result waits for the logger to finish, so the caller does not show the panel before the
// reason is logged or logging has failed. No error handler is needed because _safeLog turns
// failures into success.
Future<SupportComposeResult> SupportEmailService::fallbackAfterLog(std::shared_ptr<Request> r,
                                                                    const std::string& message) {
  return _safeLog(message).chain([r](const Unit&) {
    return Future<Result>::ready(r->result(SupportComposeStatus::fallback));
  });
}

Future<bool> SupportEmailService::_canAttachFiles() {
  return attempt<bool>([&] { return attachmentCapabilityProvider(); })
      .chain([](const bool& can) { return Future<bool>::ready(can); },
             [this](std::exception_ptr error) {
               return _safeLog("SupportEmailService: attachment capability lookup failed (" +
                               errorText(error) + "); using mailto instead.")
                   .chain([](const Unit&) { return Future<bool>::ready(false); });
             });
}

Future<bool> SupportEmailService::revealOrShareAttachment(const std::string& path,
                                                          const SupportShareOrigin&) {
  // An empty path means there is no archive to show, so the revealer is not called and nothing is
  // logged.
  if (path.empty()) return Future<bool>::ready(false);
  // Linux reveals the file in its folder; the origin only matters where a share sheet is used.
  return attempt<bool>([&] { return fileRevealer(path); })
      .chain([](const bool& revealed) { return Future<bool>::ready(revealed); },
             [this](std::exception_ptr error) {
               return _safeLog("SupportEmailService: reveal/share failed (" + errorText(error) +
                               "); showing fallback panel.")
                   .chain([](const Unit&) { return Future<bool>::ready(false); });
             });
}

}  // namespace vv
