/*
 * Shows one label in a crossfading revealer and hides it again when a single timer runs out.
 */
#include "app/pages/embedded_pdf/pdf_transient_message.h"

#include "app/theme/css/css_classes.h"

namespace vv {

PdfTransientMessage::PdfTransientMessage() {
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  set_transition_duration(250);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  set_margin_bottom(24);
  label_.get_style_context()->add_class(css::kSnackbar);
  label_.set_line_wrap(true);
  add(label_);
  label_.show();
  set_reveal_child(false);
}

PdfTransientMessage::~PdfTransientMessage() {
  // The timeout's callback uses this object, so it must not outlive it.
  timer_.disconnect();
}

void PdfTransientMessage::on_realize() {
  // The base class creates the windows that the loop below works on.
  Gtk::Revealer::on_realize();
  // The revealer clips its transition with windows of its own: the pointer passes through them.
  if (auto window = get_window()) {
    window->set_pass_through(true);
    for (const auto& child : window->get_children()) child->set_pass_through(true);
  }
}

void PdfTransientMessage::show(const std::string& text, std::chrono::milliseconds duration) {
  // Without this, a message shown at 3 s would be hidden at 4 s by the timer of one shown at 0 s
  // for 4 s.
  timer_.disconnect();
  label_.set_text(text);
  Gtk::Revealer::show();
  set_reveal_child(true);
  timer_ = Glib::signal_timeout().connect(
      [this] {
        set_reveal_child(false);
        return false;
      },
      static_cast<unsigned>(duration.count()));
}

}  // namespace vv
