#pragma once
// What the magnifying glass shows over an embedded web page. A native web view draws above the
// program's own drawing, so it cannot be enlarged from that: the content takes pictures of the
// region under the lens ten times a second and shows the last one enlarged, placed by the region
// it was taken of. Only platforms with an embedded web view choose it; here none exists, so the
// shell never does, but the content works with any picture source. UI thread only.

#include <cairomm/surface.h>
#include <glibmm/main.h>
#include <gtkmm/widget.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/widgets/magnifying_glass/magnifying_glass.h"
#include "base/future.h"
#include "base/geometry.h"

namespace vv {

class WebViewController;

// Encoded image bytes of `region` (in the web view's coordinates) of the web view, or none.
using WebViewPictureSource = std::function<Future<std::optional<std::vector<uint8_t>>>(
    WebViewController& webView, const Rect& region)>;

// The platform's snapshotter (on this platform: never a picture).
WebViewPictureSource platformWebViewPictureSource();

class WebViewMagnifierContent {
 public:
  static constexpr int kPictureIntervalMs = 100;

  // `glass` is repainted when a picture arrives; `webView` must outlive the content.
  WebViewMagnifierContent(std::shared_ptr<WebViewController> webView, Gtk::Widget& glass,
                          WebViewPictureSource source = platformWebViewPictureSource());
  ~WebViewMagnifierContent();
  WebViewMagnifierContent(const WebViewMagnifierContent&) = delete;
  WebViewMagnifierContent& operator=(const WebViewMagnifierContent&) = delete;

  // The glass's content: the last picture stretched into the lens, over the surface colour.
  // A new source rectangle or magnification takes a picture.
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
             const MagnifyingGlassLayout& layout, const Rect& source, double magnification);

  bool hasPicture() const { return static_cast<bool>(picture_); }
  // The source rectangle the picture shown was taken for.
  const Rect& pictureRect() const { return pictureRect_; }
  int picturesAsked() const { return asked_; }
  bool isTaking() const { return taking_; }

  // Where a picture taken for `pictureRect` lies in the lens of `layout`.
  static Rect lensRectOf(const Rect& pictureRect, const Rect& source,
                         const MagnifyingGlassLayout& layout, double magnification);

 private:
  void _take();
  void _takeOnce();
  bool _tick();
  static Cairo::RefPtr<Cairo::ImageSurface> _decode(const std::vector<uint8_t>& bytes);

  std::shared_ptr<WebViewController> webView_;
  Gtk::Widget& glass_;
  WebViewPictureSource source_;
  Cairo::RefPtr<Cairo::ImageSurface> picture_;
  Rect pictureRect_;
  // What the last paint showed, for the picture to take.
  std::optional<Rect> area_;
  std::optional<Rect> sourceRect_;
  double magnification_ = 0;
  bool taking_ = false;
  bool takeAgain_ = false;
  int asked_ = 0;
  sigc::connection timer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
