// The application library's entry point, called by the engine with the command line after the
// program path (which the application does not interpret) and the host object.

#include "app/bootstrap_application.h"
#include "app/platform/glib_scheduler.h"
#include "engine/engine_host.h"

extern "C" __attribute__((visibility("default"))) void velvarine_app_main(int, const char* const*,
                                                                          vv::EngineHost* host) {
  static vv::GlibScheduler scheduler;
  vv::Scheduler::setInstance(&scheduler);
  vv::runApplication(*host);
}
