/*
 * Lays out a styled box with a wrapping label beside an icon button, and hands the row's name and
 * text to a callback when the button is clicked. The row does not touch the clipboard itself; the
 * callback decides what copying means.
 */
#include "app/pages/support/support_copy_row.h"

#include "app/pages/support/support_page_style.h"
#include "app/theme/css/css_classes.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

SupportCopyRow::SupportCopyRow(
    std::string name, std::string text,
    std::function<void(const std::string& name, const std::string& text)> copy)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 8), name_(std::move(name)), text_(text) {
  set_name("copy-row");
  addSupportPageStyle(frame_, "support-copy-text");
  text_.set_selectable(true);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  text_.set_max_width_chars(1);
  text_.set_xalign(0);
  text_.set_yalign(0);
  text_.get_style_context()->add_class("body-medium");
  frame_.pack_start(text_, true, true);
  pack_start(frame_, true, true);
  button_.add(*Gtk::make_managed<MaterialIcon>("content_copy", 20));
  button_.get_style_context()->add_class(css::kIcon);
  button_.set_valign(Gtk::ALIGN_START);
  // Passes the text given at construction, not the label's current one, so a later change through
  // textLabel() does not alter what is copied.
  button_.signal_clicked().connect([this, copy, text] { copy(name_, text); });
  button_.get_accessible()->set_name("Copy " + name_);
  pack_start(button_, false, false);
  tooltip_ = std::make_unique<AutoDismissTooltip>(button_, "Copy " + name_);
  show_all_children();
}

}  // namespace vv
