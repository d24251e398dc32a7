/*
 * Takes pictures of the web page one at a time and paints the latest one enlarged. paint() records
 * the area and source rectangle that _takeOnce() reads, so nothing is asked for before the first
 * paint. A changed lens and the timer both call _take(). A picture that decodes is kept with the
 * rectangle it was taken for and queues a redraw.
 */
#include "app/widgets/magnifying_glass/web_view_magnifier_content.h"

#include <gdkmm/general.h>
#include <gdkmm/pixbufloader.h>

#include "app/services/web_view/platform_web_view_zoom_controller.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/theme_color.h"

namespace vv {

WebViewPictureSource platformWebViewPictureSource() {
  return [](WebViewController& webView, const Rect&) {
    return PlatformWebViewSnapshotter::instance().snapshot(webView);
  };
}

WebViewMagnifierContent::WebViewMagnifierContent(std::shared_ptr<WebViewController> webView,
                                                 Gtk::Widget& glass, WebViewPictureSource source)
    : webView_(std::move(webView)), glass_(glass), source_(std::move(source)) {
  timer_ = Glib::signal_timeout().connect([this] { return _tick(); }, kPictureIntervalMs);
  _take();
}

// A picture still under way is not stopped; its completion sees the cleared flag and leaves the
// object alone.
WebViewMagnifierContent::~WebViewMagnifierContent() {
  *alive_ = false;
  timer_.disconnect();
}

bool WebViewMagnifierContent::_tick() {
  // Only while the glass is on screen and no dialog or popover lies over it.
  const Route* route = RouteOverlay::routeOf(glass_);
  const RouteOverlay* routes = RouteOverlay::maybeOf(glass_);
  // A glass outside any route or overlay counts as uncovered.
  const bool current = route == nullptr || routes == nullptr || &routes->currentRoute() == route;
  if (current && glass_.get_mapped()) _take();
  // True keeps the timeout running, so pictures resume by themselves once the glass is visible
  // again.
  return true;
}

void WebViewMagnifierContent::_take() {
  // Requests during a take collapse into one: a take of 350 ms may meet three ticks, yet a single
  // take follows it.
  if (taking_) {
    takeAgain_ = true;
    return;
  }
  taking_ = true;
  takeAgain_ = false;
  _takeOnce();
}

void WebViewMagnifierContent::_takeOnce() {
  if (!area_ || !sourceRect_ || !webView_ || !source_) {
    taking_ = false;
    return;
  }
  // Copied, because paint() may change sourceRect_ before the picture arrives, and the picture
  // must be placed by the region it shows.
  const Rect taken = *sourceRect_;
  // The web view's coordinates: the source rectangle relative to the content area.
  const Rect region{taken.x - area_->x, taken.y - area_->y, taken.width, taken.height};
  ++asked_;
  std::weak_ptr<bool> alive = alive_;
  source_(*webView_, region).whenDone([this, alive, taken](const auto& result) {
    auto live = alive.lock();
    if (!live || !*live) return;  // disposed meanwhile: the picture is dropped with the bytes
    std::optional<std::vector<uint8_t>> bytes;
    // An error, no bytes or an unreadable image leaves the previous picture in place.
    if (!result.hasError()) bytes = result.get();
    if (bytes) {
      if (auto image = _decode(*bytes)) {
        picture_ = image;
        pictureRect_ = taken;
        glass_.queue_draw();
      }
    }
    // taking_ stays true across the follow-up, which reads the newest source rectangle.
    if (takeAgain_) {
      takeAgain_ = false;
      _takeOnce();
    } else {
      taking_ = false;
    }
  });
}

Cairo::RefPtr<Cairo::ImageSurface> WebViewMagnifierContent::_decode(
    const std::vector<uint8_t>& bytes) {
  // The first frame of the encoded image; anything unreadable is no picture.
  try {
    auto loader = Gdk::PixbufLoader::create();
    loader->write(bytes.data(), bytes.size());
    loader->close();
    Glib::RefPtr<Gdk::Pixbuf> pixbuf = loader->get_pixbuf();
    if (!pixbuf) return {};
    // Cairo wants premultiplied ARGB32, which a pixbuf does not hold; converting here spares doing
    // it at each paint.
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, pixbuf->get_width(),
                                               pixbuf->get_height());
    auto cr = Cairo::Context::create(surface);
    Gdk::Cairo::set_source_pixbuf(cr, pixbuf, 0, 0);
    cr->paint();
    return surface;
  } catch (const Glib::Error&) {
    return {};
  }
}

Rect WebViewMagnifierContent::lensRectOf(const Rect& pictureRect, const Rect& source,
                                         const MagnifyingGlassLayout& layout,
                                         double magnification) {
  const Rect lens = layout.lensRect();
  // With the lens at 300, a picture taken at 100, the source now at 110 and magnification 2, x is
  // 300 - 20 = 280: the old picture slides along with the page.
  return {lens.x + (pictureRect.x - source.x) * magnification,
          lens.y + (pictureRect.y - source.y) * magnification,
          pictureRect.width * magnification, pictureRect.height * magnification};
}

void WebViewMagnifierContent::paint(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
                                    const MagnifyingGlassLayout& layout, const Rect& source,
                                    double magnification) {
  // Compared before the fields are overwritten, and they are stored before _take() reads them. The
  // redraw after a picture finds nothing changed, so it does not start another take.
  const bool changed = !sourceRect_ || *sourceRect_ != source || magnification != magnification_;
  area_ = area;
  sourceRect_ = source;
  magnification_ = magnification;
  if (changed) _take();
  if (!picture_) return;  // without a picture the lens shows nothing of its own
  const Rect lens = layout.lensRect();
  // Covers the parts of the lens that a picture taken before a move no longer reaches.
  setSourceColor(cr, styleColor(glass_, "surface"));
  cr->rectangle(lens.x, lens.y, lens.width, lens.height);
  cr->fill();
  const Rect target = lensRectOf(pictureRect_, source, layout, magnification);
  // A scale of zero would put the cairo context into an error state.
  if (target.width <= 0 || target.height <= 0) return;
  cr->save();
  cr->translate(target.x, target.y);
  cr->scale(target.width / picture_->get_width(), target.height / picture_->get_height());
  cr->set_source(picture_, 0, 0);
  cr->paint();
  cr->restore();
}

}  // namespace vv
