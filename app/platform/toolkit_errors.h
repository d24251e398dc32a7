#pragma once
// Errors the UI toolkit reports: GLib, GTK and the libraries on them write warnings and critical
// messages ("Gtk-CRITICAL **: …") through the GLib log. A handler installed here sees each of
// them; the message still goes on to GLib's default output afterwards.

#include <functional>
#include <string>

namespace vv {

// The name of the toolkit's error-report type, which log entries put before the description.
inline constexpr const char* kToolkitErrorReportType = "GLibLogMessage";

struct ToolkitError {
  std::string reportType = kToolkitErrorReportType;
  std::string description;  // "[<domain>-]<LEVEL> **: <message>", as GLib prints it
  std::string stackTrace;   // where the message was logged
};

// May be called on any thread (GLib logs from worker threads too).
using ToolkitErrorHandler = std::function<void(const ToolkitError& error)>;

// Installs `handler` (none clears it) and returns the previous one. The first call hooks the GLib
// log writer for the rest of the process; warnings, criticals and errors reach the handler.
ToolkitErrorHandler setToolkitErrorHandler(ToolkitErrorHandler handler);
ToolkitErrorHandler currentToolkitErrorHandler();

}  // namespace vv
