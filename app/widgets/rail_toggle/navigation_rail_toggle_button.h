#pragma once
// NavigationRailToggleButton: the button at the bottom of the overflow rail that extends or
// collapses it, looking like one of the rail's destinations and following the rail's extension
// animation (setExtension, 0 collapsed to 1 extended). Collapsed it shows its icon in an 80-wide
// column with an auto-dismissing tooltip; extending, the label fades in beside the icon and the
// button widens towards the rail's extended width, without a tooltip. Hover and press draw a
// primary-tinted stadium behind the icon. Custom-drawn (rail_toggle_geometry.h). UI thread only.

#include <gtkmm/button.h>

#include <functional>
#include <memory>
#include <string>

#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/rail_toggle/rail_toggle_geometry.h"

namespace vv {

class NavigationRailToggleButton : public Gtk::Button {
 public:
  // `icon`: a glyph of the icon font. `label` is also the accessible name.
  NavigationRailToggleButton(char32_t icon, std::string label, std::string tooltip,
                             std::function<void()> onPressed);
  ~NavigationRailToggleButton() override;

  void setExtension(double extension);
  double extension() const { return extension_; }
  const std::string& label() const { return label_; }
  // The tooltip while collapsed; null while extending or extended.
  const AutoDismissTooltip* tooltip() const { return tooltip_.get(); }
  // Where everything goes at the current size and extension.
  RailToggleLayout currentLayout() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;

 private:
  Glib::RefPtr<Pango::Layout> labelLayout() const;
  Gdk::RGBA namedColor(const char* name) const;

  char32_t icon_;
  std::string label_;
  std::string tooltipText_;
  double extension_ = 0;
  std::unique_ptr<AutoDismissTooltip> tooltip_;
};

}  // namespace vv
