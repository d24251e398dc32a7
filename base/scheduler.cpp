/*
 * Holds the process-wide scheduler pointer without owning it. Setting null makes `instance()`
 * throw again.
 */
#include "base/scheduler.h"

#include <stdexcept>

namespace vv {

namespace {
Scheduler* g_instance = nullptr;
}  // namespace

Scheduler& Scheduler::instance() {
  if (!g_instance) throw std::logic_error("Scheduler::instance() used before a scheduler was set");
  return *g_instance;
}

void Scheduler::setInstance(Scheduler* scheduler) {
  g_instance = scheduler;
}

}  // namespace vv
