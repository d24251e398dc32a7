#pragma once
// Mouse, wheel, touchpad and keyboard input of the viewer, as desktop readers do it: a left drag
// pans freely in both axes and a fast release flings on; Shift+drag selects text (Shift+click
// extends the selection), a double click selects a word and a triple click a line; a click on a
// link reports the link, any other click clears the selection; every press gives the viewer the
// keyboard. The wheel scrolls (sideways in horizontal layouts or with Shift; Ctrl zooms about the
// pointer), pinching zooms, keys scroll and handle select-all and copy after the host's key hook
// had its chance. It acts on the viewer through `ViewerInputHost`. UI thread only.

#include <gdk/gdk.h>

#include <optional>
#include <utility>
#include <vector>

#include "pdf/api/pdf_link.h"
#include "pdf/api/pdf_page_text.h"
#include "pdf/viewer/input/velocity_tracker.h"
#include "pdf/viewer/page/text_selection.h"
#include "pdf/viewer/pdf_viewer_params.h"

namespace vv {

class ViewerInputHost {
 public:
  virtual ~ViewerInputHost() = default;
  virtual const PdfViewerParams& inputParams() const = 0;
  virtual bool inputReady() const = 0;
  virtual Size inputViewSize() const = 0;
  virtual double inputZoom() const = 0;
  virtual double inputMinZoom() const = 0;
  // Logical pixels of the view.
  virtual void scrollView(double dx, double dy) = 0;
  virtual void zoomAtViewPoint(Point viewPoint, double zoom) = 0;
  // The start or end of the document along the layout's axis.
  virtual void scrollToEdge(bool end) = 0;
  // Lets the content glide on with the pointer's velocity (logical pixels per second) after a
  // drag; stopping ends a glide in progress.
  virtual void startFling(Point pointerVelocity) = 0;
  virtual void stopFling() = 0;
  // The page at a view point (from 0) and the point in its page space.
  virtual std::optional<std::pair<int, Point>> pageSpaceAt(Point viewPoint) const = 0;
  // Start loading when missing; null until loaded.
  virtual const std::vector<PdfLink>* linksOf(int page) = 0;
  virtual const PdfPageText* textOf(int page) = 0;
  virtual const PdfTextSelection& selection() const = 0;
  virtual void setSelection(const PdfTextSelection& selection) = 0;
  virtual void selectAllOfCurrentPage() = 0;
  virtual void copySelection() = 0;
  // A cursor name of gdk_cursor_new_from_name; null for the default.
  virtual void setCursor(const char* name) = 0;
  virtual void focusView() = 0;
};

class ViewerInput {
 public:
  explicit ViewerInput(ViewerInputHost& host) : host_(host) {}

  bool buttonPress(const GdkEventButton& event);
  bool buttonRelease(const GdkEventButton& event);
  bool motion(const GdkEventMotion& event);
  bool scroll(const GdkEventScroll& event);
  bool keyPress(const GdkEventKey& event);
  bool keyRelease(const GdkEventKey& event);
  void leave();
  // Pinch zoom: `scale` relative to the zoom at the gesture's start, about `centre`.
  void pinchBegin();
  void pinchScale(double scale, Point centre);

  // Pointer travel (logical pixels) after which a press becomes a drag.
  static constexpr double kDragThreshold = 4;
  // Zoom factor of one Ctrl+wheel notch.
  static constexpr double kWheelZoomFactor = 1.2;
  // Releases slower than this (logical pixels per second) do not fling; faster ones are capped.
  static constexpr double kMinFlingSpeed = 50;
  static constexpr double kMaxFlingSpeed = 8000;

 private:
  enum class Drag { none, pending, panning, selecting };
  std::optional<PdfLink> linkAt(Point viewPoint);
  void updateCursor(Point viewPoint, bool shift);
  void startSelection(Point viewPoint);
  void extendSelection(Point viewPoint);
  // False when there is no character there (or its text has not arrived).
  bool selectAround(Point viewPoint, bool wholeLine);
  void endPan(uint32_t time);

  ViewerInputHost& host_;
  Drag drag_ = Drag::none;
  Point pressPoint_;
  Point lastPoint_;
  std::optional<Point> hoverPoint_;
  std::optional<PdfLink> pressedLink_;
  // A double click counts only after a click: pressing again soon after a drag is another drag.
  bool lastReleaseWasClick_ = false;
  // Where a selection drag started: its page, the point in page space and, when the drag extends
  // an existing selection, the caret that stays.
  int selectionPage_ = -1;
  Point selectionStart_;
  std::optional<int> selectionAnchor_;
  VelocityTracker velocity_;
  double pinchStartZoom_ = 1;
};

}  // namespace vv
