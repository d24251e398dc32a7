#pragma once
// MaterialIcon: one glyph of the icon font, drawn at a size in the CSS colour of the widget
// (class "material-icon", so buttons and other containers pass their content colour down) or in
// a fixed colour. Filled draws the FILL=1 variant; mirrored icons flip in right-to-left layouts.
//
//   auto* back = Gtk::make_managed<MaterialIcon>("arrow_back");
//   back->setMirroredInRtl(true);
//
// The icon font is registered on first use (ensureIconFontRegistered). UI thread only.

#include <gtkmm/drawingarea.h>

#include <optional>
#include <string_view>

#include "app/theme/color/argb.h"
#include "app/widgets/icon/material_icon_painter.h"

namespace vv {

class MaterialIcon : public Gtk::DrawingArea {
 public:
  // Throws std::invalid_argument for a name that is not in the named-icon table.
  explicit MaterialIcon(std::string_view name, int size = 24);
  explicit MaterialIcon(char32_t codePoint, int size = 24);

  void setIcon(std::string_view name);  // throws like the constructor
  void setCodePoint(char32_t codePoint);
  char32_t codePoint() const { return codePoint_; }

  void setIconSize(int size);
  int iconSize() const { return style_.size; }

  void setFilled(bool filled);
  bool filled() const { return style_.filled; }

  void setMirroredInRtl(bool mirrored);
  bool mirroredInRtl() const { return mirroredInRtl_; }
  // Whether the glyph is drawn flipped right now (mirroring asked for and the layout is RTL).
  bool drawnMirrored() const;

  // A fixed colour instead of the style's; nothing returns to the style colour.
  void setColor(std::optional<Argb> color);
  // The colour the glyph is drawn in now.
  Argb effectiveColor() const;

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_direction_changed(Gtk::TextDirection previous) override;

 private:
  char32_t codePoint_;
  MaterialIconStyle style_;
  bool mirroredInRtl_ = false;
  std::optional<Argb> color_;
};

}  // namespace vv
