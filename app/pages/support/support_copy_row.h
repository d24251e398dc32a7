#pragma once
// A text to copy on the support page's fallback panel: the text, selectable, in a rounded box and
// beside it a copy button whose tooltip is "Copy <name>". UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>

#include "app/toolkit/auto_dismiss_tooltip.h"

namespace vv {

class SupportCopyRow : public Gtk::Box {
 public:
  // `copy(name, text)` is called by the button.
  SupportCopyRow(std::string name, std::string text,
                 std::function<void(const std::string& name, const std::string& text)> copy);

  const std::string& name() const { return name_; }
  Gtk::Label& textLabel() { return text_; }
  Gtk::Button& copyButton() { return button_; }
  const AutoDismissTooltip& tooltip() const { return *tooltip_; }

 private:
  std::string name_;
  Gtk::Box frame_;
  Gtk::Label text_;
  Gtk::Button button_;
  std::unique_ptr<AutoDismissTooltip> tooltip_;
};

}  // namespace vv
