#pragma once
// The dialogs of the support page: the log-file confirmation, the attachment dialog after a mail
// program opened, and the fallback panel with the address and the body to copy. Each is a route
// of the window's route overlay (app/toolkit/route_overlay.h). UI thread only.

#include <gtkmm/widget.h>

#include <functional>
#include <memory>
#include <string>

#include "app/services/support_email/support_request.h"

namespace vv {

class Route;
class RouteOverlay;

// What the dialogs ask of the page.
struct SupportDialogActions {
  std::function<void(const std::string& path)> revealAttachment;
  // Puts `text` on the clipboard and confirms with "Copied <name>".
  std::function<void(const std::string& name, const std::string& text)> copy;
};

// "Attach log files?"; `onAnswer(true)` only for "Include Logs" (false for "Cancel", Escape or a
// click beside the dialog).
std::shared_ptr<Route> showIncludeLogsConfirmation(RouteOverlay& overlay,
                                                   std::function<void(bool include)> onAnswer);

// "Email app opened": check the attached archive (`attachmentRequested`) or attach it by hand.
std::shared_ptr<Route> showManualAttachDialog(RouteOverlay& overlay,
                                              const SupportComposeResult& result,
                                              bool attachmentRequested,
                                              const SupportDialogActions& actions);

// "Unable to open email composer": the address and the body with copy buttons.
std::shared_ptr<Route> showFallbackPanel(RouteOverlay& overlay, const std::string& supportAddress,
                                         const SupportComposeResult& result,
                                         const SupportDialogActions& actions);

// The part of `path` after its last "/" or "\".
std::string attachmentFileName(const std::string& path);

}  // namespace vv
