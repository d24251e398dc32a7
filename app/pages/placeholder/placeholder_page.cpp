/*
 * Assembles a scrollable page from member widgets: icon, title and message go into a centred
 * column, which becomes the scrolled window's child.
 */
#include "app/pages/placeholder/placeholder_page.h"

#include "app/theme/css/css_classes.h"
#include "app/toolkit/accessible_traits.h"

namespace vv {

PlaceholderPage::PlaceholderPage(std::string title, IconGlyph icon)
    : column_(Gtk::ORIENTATION_VERTICAL), icon_(icon.codePoint, 96), title_(title) {
  // The title is used twice, for the label and for naming the scroll area.
  set_name("placeholder-page");
  nameScrollArea(*this, title);
  get_style_context()->add_class(css::kPage);
  // There is no horizontal scrolling, so long text has to wrap; a vertical bar appears only when
  // the height is too small.
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);

  // The icon's constructor took only the code point and size, so the glyph's other two traits are
  // applied here.
  icon_.setFilled(icon.filled);
  icon_.setMirroredInRtl(icon.mirrored);
  icon_.get_style_context()->add_class(css::kPrimaryText);
  icon_.set_halign(Gtk::ALIGN_CENTER);
  title_.get_style_context()->add_class("headline-medium");
  title_.set_justify(Gtk::JUSTIFY_CENTER);
  title_.set_line_wrap(true);
  message_.set_text(kMessage);
  message_.get_style_context()->add_class("body-large");
  message_.get_style_context()->add_class(css::kVariantText);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_line_wrap(true);

  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  column_.set_border_width(32);
  column_.pack_start(icon_, Gtk::PACK_SHRINK);
  title_.set_margin_top(24);
  column_.pack_start(title_, Gtk::PACK_SHRINK);
  message_.set_margin_top(12);
  column_.pack_start(message_, Gtk::PACK_SHRINK);
  add(column_);
  show_all_children();
}

}  // namespace vv
