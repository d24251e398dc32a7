/*
 * Puts a writer in front of GLib's default log output and passes warnings, criticals and errors to
 * one process-wide handler. The writer collects the domain and message from the structured fields,
 * builds a ToolkitError and then lets GLib print the message as usual. A mutex guards the handler
 * slot, and callers get a copy, so the handler runs with the mutex released and may replace
 * itself.
 */
#include "app/platform/toolkit_errors.h"

#include <glib.h>

#include <cstring>
#include <mutex>

#include "app/platform/stack_trace.h"

namespace vv {

ToolkitErrorHandler currentToolkitErrorHandler();

namespace {
std::mutex& handlerMutex() {
  static std::mutex m;
  return m;
}
ToolkitErrorHandler& handlerSlot() {
  static auto* handler = new ToolkitErrorHandler();  // used by the GLib writer until exit
  return *handler;
}

// Tests the most severe bit first. The fallback name fits because writeLog calls this just for
// errors, criticals and warnings.
const char* levelName(GLogLevelFlags level) {
  if (level & G_LOG_LEVEL_ERROR) return "ERROR";
  if (level & G_LOG_LEVEL_CRITICAL) return "CRITICAL";
  return "WARNING";
}

std::string fieldText(const GLogField& field) {
  if (!field.value) return {};
  // GLib marks a null-terminated string with a negative length; other values are raw bytes with a
  // given size.
  if (field.length < 0) return static_cast<const char*>(field.value);
  return std::string(static_cast<const char*>(field.value), static_cast<size_t>(field.length));
}

GLogWriterOutput writeLog(GLogLevelFlags level, const GLogField* fields, gsize count,
                          gpointer userData) {
  // A handler that itself makes GLib warn must not recurse into itself.
  static thread_local bool reporting = false;
  constexpr auto kReported = G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING;
  if ((level & kReported) && !reporting) {
    if (auto handler = currentToolkitErrorHandler()) {
      std::string domain;
      std::string message;
      for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0) domain = fieldText(fields[i]);
        if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = fieldText(fields[i]);
      }
      reporting = true;
      try {
        // Without a domain the text starts at the level, as in "WARNING **: text".
        handler(ToolkitError{
            kToolkitErrorReportType,
            (domain.empty() ? "" : domain + "-") + levelName(level) + " **: " + message,
            currentStackTrace(1)});
      } catch (...) {
        // A failing handler must not swallow the toolkit's own report below.
      }
      reporting = false;
    }
  }
  return g_log_writer_default(level, fields, count, userData);
}
}  // namespace

ToolkitErrorHandler currentToolkitErrorHandler() {
  std::lock_guard lock(handlerMutex());
  return handlerSlot();
}

ToolkitErrorHandler setToolkitErrorHandler(ToolkitErrorHandler handler) {
  static std::once_flag hooked;
  // GLib allows the writer function to be set once per process, so clearing the handler leaves the
  // writer in place and it merely forwards.
  std::call_once(hooked, [] { g_log_set_writer_func(writeLog, nullptr, nullptr); });
  std::lock_guard lock(handlerMutex());
  auto previous = std::move(handlerSlot());
  handlerSlot() = std::move(handler);
  return previous;
}

}  // namespace vv
