#pragma once
// One slot of the overflow rail (a destination or "More"): the icon centred in a 56 x 32
// indicator inside the collapsed-width column, and the label beside it while extended. Focusable;
// a click or Enter/Space activates it. Collapsed, it carries an auto-dismissing tooltip. Screen
// readers find a button named by the label, selected while it is the current one. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "app/theme/app_theme.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/overflow_rail/rail_layout.h"
#include "base/scheduler.h"

namespace vv {

class RailEntry : public Gtk::EventBox {
 public:
  RailEntry(std::string label, TooltipTheme tooltipTheme, Scheduler& scheduler);
  ~RailEntry() override;

  // `icon`: a new managed widget shown from now on (null keeps the current one); `key` names it.
  void setIcon(Gtk::Widget* icon, std::string key = {});
  const std::string& iconKey() const { return iconKey_; }
  void setLabel(const std::string& text);
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  // Sizes, label visibility and the tooltip (collapsed only).
  void configure(const RailMetrics& metrics, bool extended, double topPadding,
                 const std::string& tooltip);

  const Gtk::Label& label() const { return label_; }
  Gtk::Widget* icon() const { return icon_; }
  const AutoDismissTooltip* tooltip() const { return tooltip_.get(); }

  // Emitted on activation; true when a key (Enter, Space, Select) activated it.
  sigc::signal<void(bool)>& signalActivated() { return activated_; }

 protected:
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_button_release_event(GdkEventButton* event) override;
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_focus_in_event(GdkEventFocus* event) override;
  bool on_focus_out_event(GdkEventFocus* event) override;

 private:
  TooltipTheme tooltipTheme_;
  Scheduler& scheduler_;
  Gtk::Box row_;
  Gtk::Box column_;
  Gtk::Box indicator_;
  Gtk::Label label_;
  Gtk::Widget* icon_ = nullptr;  // managed by indicator_
  std::string iconKey_;
  bool selected_ = false;
  bool pressed_ = false;
  std::unique_ptr<AutoDismissTooltip> tooltip_;
  sigc::signal<void(bool)> activated_;
};

// Whether `keyval` is one of the keys that activate a control (Enter, numpad Enter, Space,
// Select).
bool isActivationKey(guint keyval);

}  // namespace vv
