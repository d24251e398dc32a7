/*
 * Draws the whole home page by hand on one widget: the icon, the title, the version and two
 * labelled marks. The constructor loads the pictures and starts reading the version, whose arrival
 * triggers a redraw. Each draw measures the texts, gets a layout for the allocated size, paints in
 * that layout's scaled coordinates and then passes the resulting places to the screen reader
 * description. Until the first draw, that description has names but only default places.
 */
#include "app/pages/home/home_page.h"

#include <gdkmm/general.h>
#include <pangomm/layout.h>

#include "app/constants/app_assets.h"
#include "app/pages/home/home_page_layout.h"
#include "app/theme/app_theme.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/scheme/color_scheme.h"
#include "app/toolkit/drawn_accessible.h"

namespace vv {
namespace {

// Images are read at twice their drawn size so that they stay sharp on scaled displays.
constexpr int kImageResolution = 2;

// The icon, Brenmoor and Quillon, at the size they are read.
std::array<AssetImageRequest, 3> pageImages() {
  // The constructor picks these by position, and prefetching uses the same list, so both ask for
  // identical names and sizes.
  const int iconPixels = static_cast<int>(HomePageLayout::kIconSize) * kImageResolution;
  const int imagePixels = static_cast<int>(HomePageLayout::kImageHeight * kImageResolution);
  return {AssetImageRequest{"assets/icon/velvarine.svg", iconPixels, iconPixels},
          AssetImageRequest{"assets/images/eagle.png", -1, imagePixels},
          AssetImageRequest{"assets/images/eagle_emblem.png", -1, imagePixels}};
}

Glib::RefPtr<Gdk::Pixbuf> load(const AssetImageRequest& image) {
  return loadAssetImage(image.name, image.width, image.height);
}

Future<PackageInfo> readProgramPackageInfo() {
  Promise<PackageInfo> promise;
  Scheduler::instance().post([promise] { promise.resolve(PackageInfo::current()); });
  return promise.future();
}

Gdk::RGBA namedColor(const Glib::RefPtr<Gtk::StyleContext>& style, const char* name,
                     const Gdk::RGBA& fallback) {
  Gdk::RGBA color;
  return style->lookup_color(name, color) ? color : fallback;
}

Gdk::RGBA rgbaOf(Argb argb) {
  Gdk::RGBA color;
  // The top byte is alpha: 0xFF336699 gives red 0.2, green 0.4, blue 0.6 and alpha 1.
  color.set_rgba(((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                 ((argb >> 24) & 0xFF) / 255.0);
  return color;
}

// The surface of the seed's dark scheme, which never changes: worked out once.
const Gdk::RGBA& seedDarkSurface() {
  static const Gdk::RGBA surface =
      rgbaOf(ColorScheme::fromSeed(kAppSeedColor, Brightness::dark).surface);
  return surface;
}

bool isDark(const Gdk::RGBA& surface) {
  // Weighted brightness, in which green counts most: pure green gives 0.7152 and is light, pure
  // red 0.2126 and is dark.
  return 0.2126 * surface.get_red() + 0.7152 * surface.get_green() + 0.0722 * surface.get_blue() <
         0.5;
}

Glib::RefPtr<Pango::Layout> textLayout(Gtk::Widget& widget, const std::string& text, double size,
                                       Pango::Weight weight, double letterSpacing = 0) {
  auto layout = widget.create_pango_layout(text);
  Pango::FontDescription font = widget.get_style_context()->get_font();
  // An absolute size is in device units, not points, so the font's resolution setting does not
  // alter it; 28 is stored as 28672.
  font.set_absolute_size(size * PANGO_SCALE);
  font.set_weight(weight);
  layout->set_font_description(font);
  // Letter spacing is in Pango units too, so 0.5 becomes 512. The attribute covers the whole text,
  // as no range is set.
  if (letterSpacing != 0) {
    Pango::AttrList attributes;
    auto spacing =
        Pango::Attribute::create_attr_letter_spacing(static_cast<int>(letterSpacing * PANGO_SCALE));
    attributes.insert(spacing);
    layout->set_attributes(attributes);
  }
  return layout;
}

double heightOf(const Glib::RefPtr<Pango::Layout>& layout) {
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return height;
}

double widthOf(const Glib::RefPtr<Pango::Layout>& layout) {
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  return width;
}

void drawCentred(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Pango::Layout>& layout,
                 double centreX, double top, const Gdk::RGBA& color) {
  int width = 0, height = 0;
  layout->get_pixel_size(width, height);
  Gdk::Cairo::set_source_rgba(cr, color);
  cr->move_to(centreX - width / 2.0, top);
  layout->show_in_cairo_context(cr);
}

// Draws `image` `height` high with its top centre at (centreX, top); tinted (source-in) with
// `tint` when given.
void drawImage(const Cairo::RefPtr<Cairo::Context>& cr, const Glib::RefPtr<Gdk::Pixbuf>& image,
               double centreX, double top, double height, const Gdk::RGBA* tint) {
  // A picture that is null leaves its place blank while the rest still draws.
  if (!image) return;
  const double scale = height / image->get_height();
  const double width = image->get_width() * scale;
  cr->save();
  cr->translate(centreX - width / 2, top);
  cr->scale(scale, scale);
  if (tint != nullptr) {
    auto surface = Gdk::Cairo::create_surface_from_pixbuf(image, 1);
    Gdk::Cairo::set_source_rgba(cr, *tint);
    // Only the picture's opacity is used as the mask, so the tint replaces every colour but keeps
    // the shape and soft edges.
    cr->mask(surface, 0, 0);
  } else {
    Gdk::Cairo::set_source_pixbuf(cr, image, 0, 0);
    cr->paint();
  }
  cr->restore();
}

}  // namespace

HomePage::HomePage(std::function<Future<PackageInfo>()> loadPackageInfo)
    : Glib::ObjectBase("VvHomePage") {
  set_name("home-page");
  installDrawnAccessible(*this);
  tellScreenReaders({});
  get_style_context()->add_class(css::kPage);
  // The installed application icon, then the two marks.
  const auto images = pageImages();
  icon_ = load(images[0]);
  brenmoor_ = load(images[1]);
  quillon_ = load(images[2]);

  if (!loadPackageInfo) loadPackageInfo = readProgramPackageInfo;
  // The package info may arrive after the page is gone. The continuation tests this weak pointer
  // before it touches any member.
  std::weak_ptr<bool> alive = alive_;
  loadPackageInfo().then([this, alive](const PackageInfo& info) {
    if (alive.expired()) return;
    version_ = versionTextFor(info);
    tellScreenReaders({});
    queue_draw();
  });
}

void HomePage::prefetchImages() {
  const auto images = pageImages();
  prefetchAssetImages({images.begin(), images.end()});
}

HomePage::~HomePage() {
  // Expires the weak pointer held by a pending continuation before the members are destroyed.
  alive_.reset();
}

std::string HomePage::versionTextFor(const PackageInfo& info) {
  // Version 1.2.0 with build 7 reads "Ver. 1.2.0+7".
  return "Ver. " + info.version + "+" + info.buildNumber;
}

std::string HomePage::versionText() const {
  return version_.value_or(kPendingVersionText);
}

void HomePage::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // A minimum of 1 lets the page be made much smaller than its natural size; on_draw lays out for
  // whatever is allocated.
  minimum = 1;
  natural = static_cast<int>(HomePageLayout::kWidth);
}

void HomePage::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = 1;
  // 36 and 24 are assumed heights for the title and version texts; on_draw passes measured ones.
  natural = static_cast<int>(homePageLayout({}, 36, 24).height);
}

bool HomePage::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto style = get_style_context();
  const double width = get_allocated_width();
  const double height = get_allocated_height();
  style->render_background(cr, 0, 0, width, height);

  const Gdk::RGBA onSurface = style->get_color(get_state_flags());
  const Gdk::RGBA variant = namedColor(style, "on_surface_variant", onSurface);
  const Gdk::RGBA surface = namedColor(style, "surface", Gdk::RGBA("white"));
  // The Brenmoor mark: primary in dark mode; in light mode the surface of the seed's dark scheme.
  const Gdk::RGBA tint =
      isDark(surface) ? namedColor(style, "primary", onSurface) : seedDarkSurface();

  auto title = textLayout(*this, kTitle, 28, Pango::WEIGHT_NORMAL);
  auto version = textLayout(*this, versionText(), 16, Pango::WEIGHT_NORMAL, 0.5);
  // The texts are measured before any scaling is applied, so their heights are in the layout's own
  // units.
  const HomePageLayout layout = homePageLayout({width, height}, heightOf(title), heightOf(version));

  // From here to the matching restore, drawing is in layout units; translating before scaling
  // keeps the origin unscaled.
  cr->save();
  cr->translate(layout.origin.x, layout.origin.y);
  cr->scale(layout.scale, layout.scale);
  const double centre = HomePageLayout::kWidth / 2;
  drawImage(cr, icon_, centre, layout.icon.y, layout.icon.height, nullptr);
  drawCentred(cr, title, centre, layout.titleTop, onSurface);
  drawCentred(cr, version, centre, layout.versionTop, variant);

  // Returns where the image went.
  auto drawLabel = [&](const Rect& box, const Glib::RefPtr<Gdk::Pixbuf>& image, const char* name,
                       const Gdk::RGBA* imageTint) {
    auto text = textLayout(*this, name, 16, Pango::WEIGHT_MEDIUM, 0.5);
    const double total =
        HomePageLayout::kImageHeight + HomePageLayout::kImageTextGap + heightOf(text);
    // Centres picture, gap and text as one block: a box 200 high with 160 of content starts 20
    // below its top.
    const double top = box.y + (box.height - total) / 2;
    const double middle = box.x + box.width / 2;
    drawImage(cr, image, middle, top, HomePageLayout::kImageHeight, imageTint);
    drawCentred(cr, text, middle,
                top + HomePageLayout::kImageHeight + HomePageLayout::kImageTextGap, onSurface);
    // The place spans the full width of the box, not just the picture's width.
    return Rect{box.x, top, box.width, HomePageLayout::kImageHeight};
  };
  const Rect firstMark = drawLabel(layout.firstLabel, brenmoor_, "Brenmoor", &tint);
  const Rect secondMark = drawLabel(layout.secondLabel, quillon_, "Quillon", nullptr);
  cr->restore();

  // Where each thing was drawn, in the page's own coordinates.
  auto place = [&](const Rect& r) {
    // With origin 10 and scale 0.5, an x of 40 becomes 30, the same mapping the drawing context
    // applied before its restore.
    return Rect{layout.origin.x + r.x * layout.scale, layout.origin.y + r.y * layout.scale,
                r.width * layout.scale, r.height * layout.scale};
  };
  auto centredText = [&](const Glib::RefPtr<Pango::Layout>& text, double top) {
    return place({centre - widthOf(text) / 2, top, widthOf(text), heightOf(text)});
  };
  // Sent on every draw, so the places follow each new size and text. The order must match the
  // parts in tellScreenReaders.
  tellScreenReaders({centredText(title, layout.titleTop), centredText(version, layout.versionTop),
                     place(firstMark), place(secondMark)});
  return true;
}

void HomePage::tellScreenReaders(const std::array<Rect, 4>& places) {
  // Places come as title, version, first mark, second mark; an empty list leaves all four at their
  // defaults. The icon has no part.
  DrawnAccessibleFace face;
  face.role = ATK_ROLE_PANEL;
  face.name = "Home";
  face.parts = {{ATK_ROLE_HEADING, kTitle, kTitle, places[0]},
                {ATK_ROLE_LABEL, versionText(), versionText(), places[1]},
                {ATK_ROLE_IMAGE, "Brenmoor", "", places[2]},
                {ATK_ROLE_IMAGE, "Quillon", "", places[3]}};
  setDrawnAccessibleFace(*this, std::move(face));
}

}  // namespace vv
