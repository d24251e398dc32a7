#pragma once
// The start-up sequence of the application library: brings the process-wide services into a
// usable state in a fixed order and mounts the application root into the engine's container.

#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class EngineHost;

// Completes once the root is mounted. A failure of any step ends the sequence before the root is
// mounted and fails the future. `host` must outlive the sequence. UI thread.
Future<Unit> bootstrapApplication(EngineHost& host, Scheduler& scheduler = Scheduler::instance());

// The application's main: runs the sequence; a failure is reported in the log and in the window,
// which is then shown so that the user can close it.
Future<Unit> runApplication(EngineHost& host);

}  // namespace vv
