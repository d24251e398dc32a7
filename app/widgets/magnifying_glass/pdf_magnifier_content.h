#pragma once
// What the magnifying glass shows over a PDF book: rather than the screen's pixels enlarged, the
// parts of the pages under the lens rendered by the engine at the lens's own resolution (viewer
// zoom × magnification × device scale), with the links and the search matches over them. Renders run at the viewer's visible priority; a region
// no longer under the lens is cancelled; each rendering is painted where its part of the page is
// now, so a moving lens never shows a region in the wrong place. Until a region arrives, and
// between pages, the screen's own pixels show enlarged beneath. A paint waits a moment for the
// renders under the lens, so that a move usually shows sharp in the frame that shows it. UI
// thread only.

#include <gtkmm/widget.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <vector>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/widgets/magnifying_glass/magnifying_glass.h"
#include "app/widgets/magnifying_glass/pdf_magnifier_tiles.h"
#include "pdf/viewer/pdf_viewer_params.h"
#include "pdf/viewer/render/ui_dispatcher.h"

namespace vv {

class PdfViewer;

class PdfMagnifierContent {
 public:
  // The colour link areas are tinted with, asked at each paint (it follows the theme).
  using LinkColor = std::function<PdfViewerColor()>;

  // `glass` is repainted whenever a rendering arrives or the viewer moves; `backdrop` paints
  // beneath the renderings; links are tinted with `linkColor` (none: not at all).
  PdfMagnifierContent(PdfViewerControllerHolding& holder, Gtk::Widget& glass,
                      MagnifyingGlassContent backdrop, LinkColor linkColor = {});
  ~PdfMagnifierContent();
  PdfMagnifierContent(const PdfMagnifierContent&) = delete;
  PdfMagnifierContent& operator=(const PdfMagnifierContent&) = delete;

  // For the glass's prepare hook: asks for the regions under a lens that has just moved, so that
  // they render while the frame that shows the move is still to come.
  void prepare(const Rect& source, double magnification);
  // The glass's content: the backdrop, then the renderings under the lens.
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
             const MagnifyingGlassLayout& layout, const Rect& source, double magnification);

  // The conversions between the glass's coordinates and the viewer's document; none while the
  // viewer is not ready or not on screen.
  std::optional<Point> globalToDocument(Point point) const;
  std::optional<Point> documentToGlobal(Point point) const;

  // The regions wanted for the last paint, those drawn, and the renders asked for and completed.
  const std::vector<PdfMagnifierTile>& wanted() const { return wanted_; }
  size_t tilesShown() const { return tiles_.size(); }
  size_t inFlight() const { return jobs_.size(); }
  uint64_t rendersRequested() const { return rendersRequested_; }
  uint64_t rendersCancelled() const { return rendersCancelled_; }
  uint64_t rendersCompleted() const { return rendersCompleted_; }
  // Whether the links of `page` (from 0) are known (a failed load counts as none).
  bool hasLinksOf(int page) const { return links_.count(page) != 0; }

 private:
  struct Tile {
    PdfMagnifierTile spec;
    Rect documentRect;
    std::shared_ptr<PdfImage> image;
    Cairo::RefPtr<Cairo::ImageSurface> surface;
  };
  struct Job {
    PdfMagnifierTile spec;
    PdfJobHandle handle;
  };

  PdfViewer* viewer() const;
  // Asks for the regions under `source`; the document rectangle they cover, or none.
  std::optional<Rect> wantUnder(const Rect& source, double magnification);
  // Asks for what `wanted` lacks and cancels what it no longer holds.
  void want(std::vector<PdfMagnifierTile> wanted);
  void arrived(const PdfMagnifierTile& spec, PdfRenderResult result);
  // Tints the link areas of the pages under the lens, loading each page's links once.
  void paintLinks(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& documentRect,
                  const Rect& lens, const Rect& source, double magnification);
  // Fills the search matches of the pages under the lens as the viewer does.
  void paintMatches(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& documentRect,
                    const Rect& lens, const Rect& source, double magnification);
  void listenToSearcher();

  PdfViewerControllerHolding& holder_;
  Gtk::Widget& glass_;
  MagnifyingGlassContent backdrop_;
  LinkColor linkColor_;
  std::map<int, std::vector<PdfLink>> links_;
  std::set<int> loadingLinks_;
  UiDispatcher dispatcher_;
  std::vector<PdfMagnifierTile> wanted_;
  std::vector<Rect> pageRects_;  // the layout the renderings were placed by
  std::vector<Tile> tiles_;
  std::vector<Job> jobs_;
  uint64_t rendersRequested_ = 0;
  uint64_t rendersCancelled_ = 0;
  uint64_t rendersCompleted_ = 0;
  bool painting_ = false;  // renders arriving now show in the paint under way
  sigc::connection viewerConnection_;
  sigc::connection documentConnection_;
  sigc::connection searcherNotifierConnection_;
  sigc::connection searcherConnection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
