#include "app/support_archive_exit_listener.h"

#include "app/services/support_email/support_email_service.h"
#include "engine/engine_host.h"

namespace vv {

namespace {
// Never destroyed at process end: the engine host may already be gone by then.
AppExitListener* supportArchiveExitListener = nullptr;
}  // namespace

AppExitListener::AppExitListener(EngineHost& host, std::function<Future<Unit>()> onExitRequested)
    : host_(&host) {
  hookId_ = host.addExitRequestHook(
      [onExitRequested = std::move(onExitRequested)](ExitRequestReply reply) {
        // Never cancels the exit: the clean-up is awaited, whatever its outcome.
        onExitRequested().whenDone([reply](const Future<Unit>&) { reply(true); });
      });
}

AppExitListener::~AppExitListener() {
  dispose();
}

void AppExitListener::dispose() {
  if (!host_) return;
  host_->removeExitRequestHook(hookId_);
  host_ = nullptr;
}

void disposeSupportArchiveExitListener() {
  delete supportArchiveExitListener;
  supportArchiveExitListener = nullptr;
}

void registerSupportArchiveExitListener(EngineHost& host) {
  disposeSupportArchiveExitListener();
  supportArchiveExitListener =
      new AppExitListener(host, [] { return SupportEmailService::instance().deleteLogsArchive(); });
}

bool hasSupportArchiveExitListener() {
  return supportArchiveExitListener != nullptr;
}

}  // namespace vv
