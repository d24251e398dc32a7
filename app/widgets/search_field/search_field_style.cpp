/*
 * Parses the pill and button CSS into one provider and attaches it to the style context of a given
 * widget; its children do not inherit the provider.
 */
#include "app/widgets/search_field/search_field_style.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace vv {
namespace {

// The pill keeps the surface colour in every state; only its border shows the focus.
constexpr const char* kCss = R"css(
.app-search-field, .app-search-field:hover {
  background-color: @surface;
  border: 1px solid alpha(@outline, 0.5);
  border-radius: 999px;
  min-height: 40px;
  padding: 0 4px 0 14px;
}
.app-search-field.focused, .app-search-field.focused:hover { border-color: @primary; }
button.pill-icon {
  min-width: 36px;
  min-height: 36px;
  padding: 0;
  border-radius: 18px;
  -gtk-outline-radius: 18px;
}
)css";

Glib::RefPtr<Gtk::CssProvider> provider() {
  // Built on the first call and then shared, so the CSS is parsed once.
  static const Glib::RefPtr<Gtk::CssProvider> shared = [] {
    auto result = Gtk::CssProvider::create();
    result->load_from_data(kCss);
    return result;
  }();
  return shared;
}

}  // namespace

void applySearchFieldStyle(Gtk::Widget& widget) {
  // One above application priority, since a higher priority wins in GTK whatever the selectors.
  widget.get_style_context()->add_provider(provider(),
                                           GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

}  // namespace vv
