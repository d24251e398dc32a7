#include "app/pages/resources_hub/resources_icon_view.h"

#include <gdkmm/general.h>

#include "app/constants/app_assets.h"
#include "app/theme/css/css_classes.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

Gtk::Widget* makeResourcesIconWidget(const ResourcesIcon& icon) {
  if (const auto* glyph = std::get_if<IconGlyph>(&icon)) {
    auto* widget = Gtk::make_managed<MaterialIcon>(glyph->codePoint, 24);
    widget->setFilled(glyph->filled);
    widget->setMirroredInRtl(glyph->mirrored);
    return widget;
  }
  return Gtk::make_managed<TintedImageIcon>(std::get<ImageIcon>(icon).assetPath);
}

TintedImageIcon::TintedImageIcon(const std::string& assetPath, int size)
    : image_(loadAssetImage(assetPath, size, size)), size_(size) {
  // Takes its colour from the container like the glyph icons do.
  get_style_context()->add_class(css::kMaterialIcon);
  set_size_request(size, size);
}

bool TintedImageIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!image_) return true;
  const Gdk::RGBA color = get_style_context()->get_color(get_state_flags());
  const double x = (get_allocated_width() - size_) / 2.0;
  const double y = (get_allocated_height() - size_) / 2.0;
  // The image's alpha masks a fill in the icon colour.
  cr->push_group();
  Gdk::Cairo::set_source_pixbuf(cr, image_, x, y);
  cr->paint();
  auto mask = cr->pop_group();
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->mask(mask);
  return true;
}

}  // namespace vv
