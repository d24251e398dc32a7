#pragma once
// The settings of one PDF viewer and the hooks through which its host takes part: layout, look,
// gestures, memory, links, page painting, keys, banners and life-cycle events. Every field has a
// working default; a host sets what it needs. UI thread only.

#include <cairomm/context.h>
#include <gdk/gdk.h>
#include <gtkmm/widget.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "pdf/api/pdf_link.h"
#include "pdf/api/pdf_page_layout.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

class PdfDocument;
class PdfImageCacheBudget;

// Straight (not premultiplied) RGBA, each 0..1.
struct PdfViewerColor {
  double red = 0, green = 0, blue = 0, alpha = 1;
  bool operator==(const PdfViewerColor&) const = default;
};

// A box shadow under each page, in logical pixels.
struct PdfPageShadow {
  PdfViewerColor color{0, 0, 0, 0.54};
  Point offset{2, 2};
  double blurRadius = 4;
  double spreadRadius = 2;
};

// Paints over a page after its image: `pageRect` is the page in the painter's coordinates
// (logical pixels of the viewer), `pageNumber` counts from 1.
using PdfPagePaintCallback = std::function<void(const Cairo::RefPtr<Cairo::Context>& cr,
                                                const Rect& pageRect, int pageNumber)>;

// Offered every key press first: true claims it; none (or false) leaves it to the viewer.
using PdfViewerKeyHook = std::function<std::optional<bool>(const GdkEventKey& event)>;

// Builds a banner widget, managed (Gtk::make_managed); the viewer destroys it when done. Loading:
// bytes of the file read so far and its size when known. Error: the failure and where it was
// caught.
using PdfLoadingBannerBuilder =
    std::function<Gtk::Widget*(int64_t bytesLoaded, std::optional<int64_t> totalBytes)>;
using PdfErrorBannerBuilder =
    std::function<Gtk::Widget*(std::exception_ptr error, const std::string& stackTrace)>;

// A loading banner that is also one of these is told of every new amount read while the document
// opens; any other loading banner is built again for it.
class PdfLoadingProgressView {
 public:
  virtual ~PdfLoadingProgressView() = default;
  virtual void setLoadingProgress(int64_t bytesLoaded, std::optional<int64_t> totalBytes) = 0;
};

struct PdfViewerParams {
  // Around and between pages, in document units.
  double margin = 8;
  PdfViewerColor backgroundColor{0.62, 0.62, 0.62, 1};
  // None: the standard single column (pages centred on the widest one).
  PdfPageLayoutFunction layoutPages;
  PdfPageAnchor pageAnchor = PdfPageAnchor::top;
  PdfPageAnchor pageAnchorEnd = PdfPageAnchor::bottom;
  std::optional<PdfPageShadow> pageShadow = PdfPageShadow{};

  bool panEnabled = true;
  bool scaleEnabled = true;
  // A pan released in motion glides on, keeping this share of its velocity after each second.
  double flingFrictionCoefficient = 0.0000135;
  // One wheel notch scrolls this fraction of the view's extent along the scroll axis.
  double scrollByMouseWheel = 0.2;
  // The plain wheel scrolls sideways (horizontal layouts).
  bool scrollHorizontallyByMouseWheel = false;
  bool enableKeyboardNavigation = true;
  // Arrow keys scroll this many logical pixels.
  double scrollByArrowKey = 25;

  // False: nothing is loaded or rendered (a viewer that is off screen).
  bool renderingActive = true;
  // Page-image bytes this viewer keeps; images are also accounted against `sharedImageBudget`
  // when one is given (not owned; must outlive the viewer).
  int64_t maxImageBytesCachedOnMemory = 100 << 20;
  PdfImageCacheBudget* sharedImageBudget = nullptr;
  // Pages are rendered ahead this many view extents beyond each side of the view.
  double horizontalCacheExtent = 1.0;
  double verticalCacheExtent = 1.0;

  // The ring drawn inside the view's edges while the viewer has the keyboard.
  PdfViewerColor focusColor{0.21, 0.52, 0.89, 1};

  // Link areas are tinted with this colour; taps go to `onLinkTap`.
  PdfViewerColor linkColor{0, 0, 1, 0.12};
  std::function<void(const PdfLink& link)> onLinkTap;
  std::vector<PdfPagePaintCallback> pagePaintCallbacks;
  PdfViewerKeyHook onKey;

  PdfLoadingBannerBuilder loadingBannerBuilder;
  PdfErrorBannerBuilder errorBannerBuilder;

  // The loaded document, or none when the viewer lets go of it.
  std::function<void(std::shared_ptr<PdfDocument> document)> onDocumentChanged;
  // After every load: the document (none on failure) and whether it succeeded.
  std::function<void(std::shared_ptr<PdfDocument> document, bool succeeded)> onDocumentLoadFinished;
  // Once the document is laid out in a view of known size: the controller is ready.
  std::function<void(std::shared_ptr<PdfDocument> document, PdfViewerController& controller)>
      onViewerReady;
};

}  // namespace vv
