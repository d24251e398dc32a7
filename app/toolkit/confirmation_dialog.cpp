/*
 * Builds a question with two buttons, pushes it as a dialog route and reports the answer through a
 * future. The buttons don't complete the future themselves: they record the answer and close the
 * route, and the route's closed signal resolves it. Every way of closing thus ends in the same
 * place.
 */
#include "app/toolkit/confirmation_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include <memory>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/route_overlay.h"

namespace vv {
namespace {

// The label is managed, so the container it is packed into owns it.
Gtk::Label* dialogLabel(const std::string& text, TextRole role) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(44);
  label->get_style_context()->add_class(std::string(textRoleCssClass(role)));
  return label;
}

}  // namespace

Future<bool> showConfirmationDialog(Gtk::Widget& anchor, const ConfirmationDialogTexts& texts) {
  RouteOverlay* overlay = RouteOverlay::maybeOf(anchor);
  // With no overlay there is nowhere to ask, so the caller gets a refusal at once.
  if (overlay == nullptr) return Future<bool>::ready(false);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body->get_style_context()->add_class(css::kDialog);
  body->set_size_request(360, -1);
  // A question that waits for an answer: an alert to screen readers, named by its title.
  body->get_accessible()->set_role(Atk::ROLE_ALERT);
  body->get_accessible()->set_name(texts.title);
  body->pack_start(*dialogLabel(texts.title, TextRole::headlineSmall), false, false);
  auto* text = dialogLabel(texts.text, TextRole::bodyMedium);
  text->get_style_context()->add_class(css::kVariantText);
  body->pack_start(*text, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_top(8);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->get_style_context()->add_class(css::kText);
  auto* confirm = Gtk::make_managed<Gtk::Button>(texts.confirmLabel);
  confirm->get_style_context()->add_class(css::kFilled);
  actions->pack_start(*cancel, false, false);
  actions->pack_start(*confirm, false, false);
  body->pack_start(*actions, false, false);
  body->show_all();

  RouteOptions options = RouteOptions::dialog();
  options.name = texts.routeName;
  const std::shared_ptr<Route> route = overlay->push(*body, options);
  // The button handlers hold the route weakly, so they don't keep it alive, and a click after it
  // is gone does nothing more.
  const std::weak_ptr<Route> weakRoute = route;
  // Starts as false, so a dismissal without a button counts as "Cancel". It is shared because the
  // handlers outlive this function.
  auto answer = std::make_shared<bool>(false);
  Promise<bool> promise;
  auto answerWith = [weakRoute, answer](bool yes) {
    *answer = yes;
    if (auto open = weakRoute.lock()) open->close();
  };
  cancel->signal_clicked().connect([answerWith] { answerWith(false); });
  confirm->signal_clicked().connect([answerWith] { answerWith(true); });
  route->signalClosed().connect([promise, answer] { promise.resolve(*answer); });
  return promise.future();
}

}  // namespace vv
