/*
 * Builds the support dialogs from a few shared helpers and pushes each onto the route overlay.
 * dialogParts() makes a titled surface with an empty body and an empty action row, the dialog's
 * function fills them, and push() shows the result and returns its route. A closing button looks
 * up the route it sits in when it is clicked. Revealing a file and copying text go through copies
 * of the callbacks in SupportDialogActions, so that struct need only live for the call.
 */
#include "app/pages/support/support_dialogs.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include "app/pages/support/support_copy_row.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {
namespace {

Gtk::Label* paragraph(const std::string& text, const char* textClass = "body-medium") {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(1);  // wrap at the dialog's width
  label->get_style_context()->add_class(textClass);
  return label;
}

Gtk::Button* textButton(const std::string& text, const char* kind) {
  auto* button = Gtk::make_managed<Gtk::Button>(text);
  button->get_style_context()->add_class(kind);
  return button;
}

// A button holds a single child, so the icon and the text share a row box, centred in the button.
Gtk::Button* folderButton(const std::string& text) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*Gtk::make_managed<MaterialIcon>("folder", 18), false, false);
  row->pack_start(*Gtk::make_managed<Gtk::Label>(text), false, false);
  row->set_halign(Gtk::ALIGN_CENTER);
  button->add(*row);
  button->get_style_context()->add_class(css::kFilled);
  return button;
}

// A dialog surface: title, a body column and a row of actions at the end.
struct DialogParts {
  Gtk::Box* surface;
  Gtk::Box* body;
  Gtk::Box* actions;
};

// `width` is a minimum, and the -1 leaves the height to the content. The title doubles as the
// accessible name, while `name` becomes the widget name.
DialogParts dialogParts(const std::string& title, int width, const std::string& name,
                        Atk::Role role = Atk::ROLE_DIALOG) {
  auto* surface = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  surface->get_accessible()->set_role(role);
  surface->get_accessible()->set_name(title);
  surface->get_style_context()->add_class(css::kDialog);
  surface->set_size_request(width, -1);
  surface->set_name(name);
  auto* heading = paragraph(title, "headline-small");
  surface->pack_start(*heading, false, false);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  surface->pack_start(*body, true, true);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  surface->pack_start(*actions, false, false);
  return {surface, body, actions};
}

// Call this once the dialog is filled: the widgets start out hidden, and show_all() reaches only
// children that are already packed.
std::shared_ptr<Route> push(RouteOverlay& overlay, Gtk::Box& surface, const std::string& name) {
  RouteOptions options = RouteOptions::dialog();
  options.name = name;
  surface.show_all();
  return overlay.push(surface, options);
}

// Closes the route the button is in.
void closeOnClick(Gtk::Button& button) {
  // The route is looked up at the click because the button is not in one yet while the dialog is
  // being built. Without a route the click does nothing.
  button.signal_clicked().connect([&button] {
    if (Route* route = RouteOverlay::routeOf(button)) route->close();
  });
}

}  // namespace

// Whichever separator comes last counts: "/tmp/logs.zip" gives "logs.zip". A path without one
// comes back whole, and a path that ends in one gives an empty string.
std::string attachmentFileName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::shared_ptr<Route> showIncludeLogsConfirmation(RouteOverlay& overlay,
                                                   std::function<void(bool)> onAnswer) {
  auto parts = dialogParts("Attach log files?", 400, "support-include-logs", Atk::ROLE_ALERT);
  parts.body->pack_start(*paragraph("Log files may include technical details about your session. "
                                    "Do you want to include them?"),
                         false, false);
  auto* cancel = textButton("Cancel", css::kText);
  auto* include = textButton("Include Logs", css::kText);
  parts.actions->pack_start(*cancel, false, false);
  parts.actions->pack_start(*include, false, false);
  // Shared by the "Include Logs" handler and the closed handler, which both run after this
  // function has returned. It starts as false and turns true only just before that button closes
  // the route, so the closed handler, the one place that calls `onAnswer`, reports false for a
  // close by other means.
  auto answer = std::make_shared<bool>(false);
  include->signal_clicked().connect([answer, include] {
    *answer = true;
    if (Route* route = RouteOverlay::routeOf(*include)) route->close();
  });
  closeOnClick(*cancel);
  auto route = push(overlay, *parts.surface, "support-include-logs");
  route->signalClosed().connect([answer, onAnswer] { onAnswer(*answer); });
  return route;
}

std::shared_ptr<Route> showManualAttachDialog(RouteOverlay& overlay,
                                              const SupportComposeResult& result,
                                              bool attachmentRequested,
                                              const SupportDialogActions& actions) {
  auto parts = dialogParts("Email app opened", 440, "support-attachment");
  parts.body->pack_start(
      *paragraph(attachmentRequested
                     ? "A pre-filled email message should have opened in your default email app "
                       "with the log file attached. Some email apps drop attachments, so please "
                       "check that it is there; if not, attach it manually:"
                     : "A pre-filled email message should have opened in your default email app. "
                       "Please attach the log file manually:"),
      false, false);
  // A missing path and an empty one are treated alike: the body explains that there is no file,
  // and the "Show Log File" button is left out.
  const std::string path = result.attachmentPath.value_or("");
  if (path.empty()) {
    parts.body->pack_start(*paragraph("No log archive could be prepared, so there is no file to "
                                      "attach. You can still send the email manually."),
                           false, false);
  } else {
    parts.body->pack_start(*paragraph(attachmentFileName(path), "title-small"), false, false);
    parts.body->pack_start(
        *paragraph("Tap \u201cShow Log File\u201d to reveal it in your file manager."), false,
        false);
    parts.body->pack_start(*paragraph("Send the email before quitting Velvarine: the log file is "
                                      "deleted when the app quits."),
                           false, false);
  }
  auto* close = textButton("Close", css::kText);
  closeOnClick(*close);
  parts.actions->pack_start(*close, false, false);
  if (!path.empty()) {
    auto* show = folderButton("Show Log File");
    // The path and the callback are captured by value, since `result` and `actions` are only
    // borrowed for this call. The click does not close the dialog, so the instructions stay in
    // view.
    show->signal_clicked().connect([reveal = actions.revealAttachment, path] { reveal(path); });
    parts.actions->pack_start(*show, false, false);
  }
  return push(overlay, *parts.surface, "support-attachment");
}

std::shared_ptr<Route> showFallbackPanel(RouteOverlay& overlay, const std::string& supportAddress,
                                         const SupportComposeResult& result,
                                         const SupportDialogActions& actions) {
  auto parts = dialogParts("Unable to open email composer", 480, "support-fallback");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(*scroller, "Unable to open email composer");
  // The panel grows with its content up to 420 pixels and scrolls from there: 300 pixels of
  // content get 300, 900 get 420.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(420);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  scroller->add(*column);
  parts.body->pack_start(*scroller, true, true);
  column->pack_start(
      *paragraph("No email app could be opened automatically. Send the following information to:"),
      false, false);
  column->pack_start(*Gtk::make_managed<SupportCopyRow>("support address", supportAddress,
                                                        actions.copy),
                     false, false);
  column->pack_start(*paragraph("Message body:"), false, false);
  column->pack_start(*Gtk::make_managed<SupportCopyRow>("message body", result.body, actions.copy),
                     false, false);
  const std::string path = result.attachmentPath.value_or("");
  if (!path.empty()) {
    auto* show = folderButton("Show " + attachmentFileName(path));
    // Keeps the button as wide as its content; by default it would fill the column.
    show->set_halign(Gtk::ALIGN_START);
    show->signal_clicked().connect([reveal = actions.revealAttachment, path] { reveal(path); });
    column->pack_start(*show, false, false);
  }
  auto* close = textButton("Close", css::kText);
  closeOnClick(*close);
  parts.actions->pack_start(*close, false, false);
  return push(overlay, *parts.surface, "support-fallback");
}

}  // namespace vv
