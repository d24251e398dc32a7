/*
 * Builds a column of shared widgets frozen in chosen states, so that their looks can be compared
 * side by side. Small helpers make the captions and the search fields, and widgetGallery stacks
 * them and adds a row of rail toggles. The callbacks are empty, so pressing a button triggers no
 * action outside the widget. The widgets are managed, and the caller has to put the returned
 * column into a container.
 */
#include "tools/settings_preview/widget_gallery.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include "app/theme/css/css_classes.h"
#include "app/widgets/rail_toggle/navigation_rail_toggle_button.h"
#include "app/widgets/search_field/app_search_field.h"

namespace vv::preview {
namespace {

Gtk::Label* caption(const char* text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->get_style_context()->add_class("title-small");
  label->get_style_context()->add_class(css::kPrimaryText);
  return label;
}

AppSearchField* searchField(bool navigation, const char* text, std::optional<int> index,
                            std::optional<int> count) {
  AppSearchFieldOptions options;
  options.hintText = "Search in document";
  if (navigation) {
    // Empty handlers are still set handlers, which is what distinguishes a field with navigation
    // from a plain one.
    options.onNext = [] {};
    options.onPrevious = [] {};
    options.onStop = [] {};
  }
  auto* field = Gtk::make_managed<AppSearchField>(options);
  field->setText(text);
  field->setCurrentIndex(index);
  field->setResultCount(count);
  return field;
}

}  // namespace

Gtk::Widget* widgetGallery() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->get_style_context()->add_class(css::kPage);
  column->set_margin_top(24);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->pack_start(*caption("Search field"), false, false);
  column->pack_start(*searchField(false, "", std::nullopt, std::nullopt), false, false);
  // Indexes count from zero: 0 and 11 of 12 are the first and the last match. The field after them
  // has a finished search without matches, a count of 0 and no index.
  column->pack_start(*searchField(true, "cadence", 0, 12), false, false);
  column->pack_start(*searchField(true, "cadence", 11, 12), false, false);
  column->pack_start(*searchField(true, "xylophone", std::nullopt, 0), false, false);

  column->pack_start(*caption("Rail toggle: collapsed, half, extended"), false, false);
  auto* rail = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 24);
  for (double extension : {0.0, 0.5, 1.0}) {
    // Only the fully collapsed toggle offers to expand; 0.5 and 1.0 both get the collapse glyph
    // and label.
    auto* toggle = Gtk::make_managed<NavigationRailToggleButton>(
        extension == 0 ? 0xF716 : 0xF717, extension == 0 ? "Expand Menu" : "Collapse Menu",
        "Expand Menu", [] {});
    toggle->setExtension(extension);
    toggle->set_valign(Gtk::ALIGN_START);
    rail->pack_start(*toggle, false, false);
  }
  auto* hovered = Gtk::make_managed<NavigationRailToggleButton>(0xF716, "Expand Menu",
                                                                "Expand Menu", [] {});
  // Setting the prelight state by hand shows the hover style without a pointer over the button.
  hovered->set_state_flags(Gtk::STATE_FLAG_PRELIGHT);
  hovered->set_valign(Gtk::ALIGN_START);
  rail->pack_start(*hovered, false, false);
  column->pack_start(*rail, false, false);
  column->show_all();
  return column;
}

}  // namespace vv::preview
