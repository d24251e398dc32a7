/*
 * Turns a resources icon into a widget: a font glyph, or an image that lends only its shape to the
 * style's text colour. The image is rasterised for one scale factor and kept. The draw handler
 * compares that factor with the current one and reloads when they differ, so a scale change only
 * has to queue a draw.
 */
#include "app/pages/resources_hub/resources_icon_view.h"

#include <gdkmm/general.h>

#include <algorithm>
#include <cmath>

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
    : assetPath_(assetPath), size_(size) {
  // Takes its colour from the container like the glyph icons do.
  get_style_context()->add_class(css::kMaterialIcon);
  set_size_request(size, size);
  load(std::max(1, get_scale_factor()));
  property_scale_factor().signal_changed().connect([this] { queue_draw(); });
}

void TintedImageIcon::load(int scale) {
  loadedScale_ = scale;
  const int pixels = size_ * scale;
  std::string vector = assetPath_;
  // Only the extension is swapped, so "book.png" looks for "book.svg"; the given asset is the
  // fallback when no vector is found or it fails to load.
  if (const auto dot = vector.rfind('.'); dot != std::string::npos) {
    vector.replace(dot, std::string::npos, ".svg");
  }
  image_ = vector != assetPath_ && findAssetFile(vector) ? loadAssetImage(vector, pixels, pixels)
                                                         : Glib::RefPtr<Gdk::Pixbuf>();
  if (!image_) image_ = loadAssetImage(assetPath_, pixels, pixels);
}

bool TintedImageIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const int scale = std::max(1, get_scale_factor());
  if (scale != loadedScale_) load(scale);
  if (!image_) return true;
  const Gdk::RGBA color = get_style_context()->get_color(get_state_flags());
  // Whole offsets keep the image on the pixel grid: a width of 31 leaves 3.5, rounded to 4.
  const double x = std::round((get_allocated_width() - size_) / 2.0);
  const double y = std::round((get_allocated_height() - size_) / 2.0);
  // The image's alpha masks a fill in the icon colour; one image pixel per device pixel.
  cr->push_group();
  cr->save();
  cr->translate(x, y);
  // Undoes the raster scale: at scale 2, 48 image pixels cover 24 units.
  cr->scale(1.0 / scale, 1.0 / scale);
  Gdk::Cairo::set_source_pixbuf(cr, image_, 0, 0);
  cr->paint();
  cr->restore();
  auto mask = cr->pop_group();
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->mask(mask);
  return true;
}

}  // namespace vv
