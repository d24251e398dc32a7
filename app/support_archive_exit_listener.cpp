#include "app/support_archive_exit_listener.h"

#include <memory>
#include <string>
#include <vector>

#include "app/bootstrap/preferences_store_opener.h"
#include "app/services/log/app_log_service.h"
#include "app/services/support_email/support_email_service.h"
#include "engine/engine_host.h"

namespace vv {

namespace {
// Never destroyed at process end: the engine host may already be gone by then.
AppExitListener* supportArchiveExitListener = nullptr;

// `f` with any error dropped.
Future<Unit> settled(const Future<Unit>& f) {
  Promise<Unit> done;
  f.whenDone([done](const Future<Unit>&) { done.resolve(Unit{}); });
  return done.future();
}

Future<Unit> run(const std::function<Future<Unit>()>& step) {
  try {
    return settled(step());
  } catch (...) {
    return readyUnit();
  }
}
}  // namespace

AppExitListener::AppExitListener(EngineHost& host, std::function<Future<Unit>()> onExitRequested,
                                 Millis limit, std::function<Future<Unit>()> onLimitPassed,
                                 Scheduler& scheduler)
    : host_(&host) {
  hookId_ = host.addExitRequestHook([onExitRequested = std::move(onExitRequested), limit,
                                     onLimitPassed = std::move(onLimitPassed),
                                     &scheduler](ExitRequestReply reply) {
    // Never cancels the exit: the clean-up is awaited, whatever its outcome, but not for ever.
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, reply] {
      if (*answered) return;
      *answered = true;
      reply(true);
    };
    auto timer = scheduler.postDelayed(limit, [answered, answer, onLimitPassed] {
      if (*answered) return;
      run(onLimitPassed).whenDone([answer](const Future<Unit>&) { answer(); });
    });
    run(onExitRequested).whenDone([timer, answer](const Future<Unit>&) mutable {
      timer.cancel();
      answer();
    });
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
  supportArchiveExitListener = new AppExitListener(
      host,
      [] {
        // The last preference writes (a window-state flush, a setting changed just before) must
        // land too; the store gives up on its own, before this hook's limit.
        return whenAll(
            std::vector<Future<Unit>>{SupportEmailService::instance().deleteLogsArchive(),
                                      PreferencesStoreOpener::program().waitForWrites()});
      },
      kSupportArchiveExitWait,
      [] {
        return AppLogService::instance().log(
            "AppExitListener: the support log archive was not deleted within " +
            std::to_string(kSupportArchiveExitWait.count()) + " ms; exiting without it.");
      });
}

bool hasSupportArchiveExitListener() {
  return supportArchiveExitListener != nullptr;
}

}  // namespace vv
