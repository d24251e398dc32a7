/*
 * Builds the update dialog and carries the user's choice from a button to the controller. A button
 * only records its choice and closes the route; the controller acts on it from the route's closed
 * signal. The returned future completes after the controller has finished.
 */
#include "app/widgets/update_notice/update_available_dialog.h"

#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/route_overlay.h"
#include "plugins/api/url_launcher.h"

namespace vv {

UpdateAvailableDialog::UpdateAvailableDialog(const AppRelease& release, bool offerSkip,
                                             std::function<void(UpdateAvailableChoice)> choose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), cancel_("Cancel"), download_("Download…") {
  set_name(kUpdateAvailableDialogName);
  get_style_context()->add_class(css::kDialog);

  auto* title = Gtk::make_managed<Gtk::Label>("New Version Available");
  title->set_xalign(0);
  title->get_style_context()->add_class(std::string(textRoleCssClass(TextRole::headlineSmall)));
  pack_start(*title, false, false);

  auto* text = Gtk::make_managed<Gtk::Label>(
      "Velvarine " + release.label() + " is available. Open the download page to get it.");
  text->set_xalign(0);
  text->set_line_wrap(true);
  // At most 420 wide.
  text->set_max_width_chars(52);
  text->get_style_context()->add_class(std::string(textRoleCssClass(TextRole::bodyMedium)));
  text->get_style_context()->add_class(css::kVariantText);
  pack_start(*text, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(8);
  // Without the offer skip_ stays null, and so does what skipButton() returns.
  if (offerSkip) {
    skip_ = std::make_unique<Gtk::Button>("Skip This Version");
    skip_->get_style_context()->add_class(css::kText);
    skip_->signal_clicked().connect([choose] { choose(UpdateAvailableChoice::skip); });
    actions->pack_start(*skip_, false, false);
  }
  cancel_.get_style_context()->add_class(css::kText);
  cancel_.signal_clicked().connect([choose] { choose(UpdateAvailableChoice::cancel); });
  download_.get_style_context()->add_class(css::kFilled);
  download_.signal_clicked().connect([choose] { choose(UpdateAvailableChoice::download); });
  actions->pack_start(cancel_, false, false);
  actions->pack_start(download_, false, false);
  pack_start(*actions, false, false);
  show_all();
}

Future<Unit> showUpdateAvailableDialog(Gtk::Widget& anchor, UpdateNoticeController& controller,
                                       std::shared_ptr<UrlLauncher> launcher) {
  // Both early returns hand back a completed future, so a caller waiting on it goes on at once.
  // The check also guards the dereference of release() below.
  if (!controller.release()) return readyUnit();
  RouteOverlay* overlay = RouteOverlay::maybeOf(anchor);
  if (overlay == nullptr) return readyUnit();

  // Shared between the button callback and the closed handler. It stays empty when the route
  // closes without a button press, and apply then receives an empty choice.
  auto choice = std::make_shared<std::optional<UpdateAvailableChoice>>();
  // The dialog's callback has to exist before push() returns the route, so it gets this slot,
  // which is filled right after the push. The weak pointer keeps the callback from prolonging the
  // route's life.
  auto route = std::make_shared<std::weak_ptr<Route>>();
  auto* dialog = Gtk::make_managed<UpdateAvailableDialog>(
      *controller.release(), !controller.isSkipped(), [choice, route](UpdateAvailableChoice chosen) {
        *choice = chosen;
        // Closing comes after the choice is stored, because the closed handler reads it.
        if (auto open = route->lock()) open->close();
      });
  RouteOptions options = RouteOptions::dialog();
  options.name = kUpdateAvailableDialogName;
  const std::shared_ptr<Route> opened = overlay->push(*dialog, options);
  *route = opened;
  // The handlers below hold copies of the promise, so it can still be resolved after this function
  // has returned.
  Promise<Unit> done;
  // The controller is the root's and outlives every dialog.
  opened->signalClosed().connect([done, choice, &controller, launcher] {
    controller.apply(*choice, launcher.get()).whenDone([done](const Future<Unit>&) {
      done.resolve(Unit{});
    });
  });
  return done.future();
}

}  // namespace vv
