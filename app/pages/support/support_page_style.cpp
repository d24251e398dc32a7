/*
 * Adds a CSS class to a widget together with the one provider that holds the support page's rules.
 * A provider added to a style context does not reach child widgets, so each styled widget needs
 * its own call.
 */
#include "app/pages/support/support_page_style.h"

#include <gtkmm/cssprovider.h>

namespace vv {

void addSupportPageStyle(Gtk::Widget& widget, const char* cssClass) {
  // Parsed on the first call and then shared.
  static Glib::RefPtr<Gtk::CssProvider> provider = [] {
    auto css = Gtk::CssProvider::create();
    css->load_from_data(R"css(
.support-copy-text {
  background-color: @surface_container_highest;
  border-radius: 8px;
  padding: 10px 12px;
}
.support-description {
  border: 1px solid @outline;
  border-radius: 4px;
  padding: 8px 12px;
}
.support-description.focused { border-color: @primary; box-shadow: inset 0 0 0 1px @primary; }
.support-card { padding: 24px; }
)css");
    return css;
  }();
  widget.get_style_context()->add_class(cssClass);
  widget.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace vv
