/*
 * Lists shortcut notices in a dialog and, on request, goes on to the shortcuts dialog. The
 * constructor builds one line for each notice inside a scroller, and both buttons report through
 * the same callback with a flag. showNewShortcutUpdateNotices takes the notices from the
 * controller, pushes the dialog and keeps the flag in a shared value. The route's closed handler
 * reads that value, so the shortcuts dialog opens only after the notice has closed.
 */
#include "app/widgets/keyboard_shortcuts/shortcut_update_notice_dialog.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stylecontext.h>

#include <memory>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_dialog.h"
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_model.h"

namespace vv {
namespace {

Gtk::Label* wrappedLabel(const std::string& text, TextRole role) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  // Breaks inside a word when the word alone is longer than a line, so a long name cannot force
  // the dialog wider.
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->get_style_context()->add_class(std::string(textRoleCssClass(role)));
  return label;
}

}  // namespace

ShortcutUpdateNoticeDialog::ShortcutUpdateNoticeDialog(std::vector<ShortcutUpdateNotice> notices,
                                                       std::function<void(bool)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16),
      notices_(std::move(notices)),
      shortcuts_("Keyboard Shortcuts…"),
      ok_("OK") {
  set_name(kShortcutUpdateNoticeDialogName);
  get_style_context()->add_class(css::kDialog);
  // 480 wide, less the dialog's padding on either side.
  set_size_request(480, -1);
  pack_start(*wrappedLabel("Keyboard shortcuts changed", TextRole::headlineSmall), false, false);

  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* intro = wrappedLabel(
      "This version of the app uses some of your keyboard shortcuts for other actions:",
      TextRole::bodyMedium);
  intro->get_style_context()->add_class(css::kVariantText);
  content->pack_start(*intro, false, false);
  // Reads the member, because the parameter of the same content was moved from in the initializer
  // list.
  for (const ShortcutUpdateNotice& notice : notices_) {
    auto* line = wrappedLabel("•  " + describeShortcutUpdateNotice(notice), TextRole::bodyMedium);
    // Plain pointers for lines() to read; the labels belong to the content box and live as long as
    // it does.
    lines_.push_back(line);
    content->pack_start(*line, false, false);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets the scroller grow with its content up to the maximum below: 200 pixels of lines get 200,
  // while 600 get 360 and a scroll bar. Without it the list would ask for only a small height.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(360);
  scroller->add(*content);
  pack_start(*scroller, true, true);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(8);
  shortcuts_.get_style_context()->add_class(css::kText);
  ok_.get_style_context()->add_class(css::kFilled);
  actions->pack_start(shortcuts_, false, false);
  actions->pack_start(ok_, false, false);
  pack_start(*actions, false, false);
  shortcuts_.signal_clicked().connect([close] { close(true); });
  ok_.signal_clicked().connect([close] { close(false); });
  show_all();
}

std::vector<std::string> ShortcutUpdateNoticeDialog::lines() const {
  std::vector<std::string> result;
  for (const Gtk::Label* line : lines_) result.push_back(line->get_text());
  return result;
}

Future<Unit> showNewShortcutUpdateNotices(Gtk::Widget& anchor,
                                          KeyboardShortcutsController* controller) {
  if (controller == nullptr) return readyUnit();
  // Looked up before the notices are taken, so that none are taken when there is nowhere to show
  // them.
  RouteOverlay* overlay = RouteOverlay::maybeOf(anchor);
  if (overlay == nullptr) return readyUnit();
  std::vector<ShortcutUpdateNotice> notices = controller->takeNewUpdateNotices();
  if (notices.empty()) return readyUnit();
  // Worked out now, since the notices are moved into the dialog below.
  const std::set<AppActionSection::Value> sections = sectionsOfNotices(notices);

  // A dismissal that presses neither button leaves this false and so counts as "OK".
  auto answer = std::make_shared<bool>(false);
  // Filled once push has returned the route; until then a lock gives null and the callback closes
  // nothing.
  auto route = std::make_shared<std::weak_ptr<Route>>();
  auto* dialog = Gtk::make_managed<ShortcutUpdateNoticeDialog>(
      std::move(notices), [answer, route](bool openShortcuts) {
        *answer = openShortcuts;
        if (auto open = route->lock()) open->close();
      });
  RouteOptions options = RouteOptions::dialog();
  options.name = kShortcutUpdateNoticeDialogName;
  const std::shared_ptr<Route> opened = overlay->push(*dialog, options);
  *route = opened;

  // Whether the anchor still exists when the notice closes.
  auto anchorAlive = std::make_shared<bool>(true);
  // The signal data is a heap-allocated shared_ptr, which GLib deletes through the second lambda
  // when the handler goes away. The closed handler holds its own share, so the flag can still be
  // read after the anchor is gone. The plus sign turns the first lambda into the plain function
  // pointer that G_CALLBACK needs.
  g_signal_connect_data(
      anchor.gobj(), "destroy",
      G_CALLBACK(+[](GtkWidget*, gpointer flag) { **static_cast<std::shared_ptr<bool>*>(flag) = false; }),
      new std::shared_ptr<bool>(anchorAlive),
      [](gpointer flag, GClosure*) { delete static_cast<std::shared_ptr<bool>*>(flag); },
      GConnectFlags(0));
  Gtk::Widget* anchorWidget = &anchor;
  Promise<Unit> promise;
  // The controller is captured as a plain pointer with no flag like the anchor's, so it must live
  // until the notice closes.
  opened->signalClosed().connect([promise, answer, anchorAlive, anchorWidget, controller, sections] {
    // The flag is tested first because anchorWidget may dangle once the anchor is destroyed.
    if (*answer && *anchorAlive) showKeyboardShortcutsDialog(*anchorWidget, *controller, sections);
    promise.resolve(Unit{});
  });
  return promise.future();
}

}  // namespace vv
