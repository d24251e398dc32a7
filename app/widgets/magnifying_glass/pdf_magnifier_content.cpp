/*
 * Keeps rendered page regions in step with the lens and draws them over the backdrop. prepare()
 * and paint() both go through wantUnder(), which turns the source rectangle into document
 * coordinates and then into region specs; want() cancels jobs that fell out of that list and
 * starts the lacking ones. Results are posted through dispatcher_ to arrived(), which adds them to
 * tiles_. paint() then draws tiles, link tints and search matches, in that order, converting
 * through the viewer's present viewport.
 */
#include "app/widgets/magnifying_glass/pdf_magnifier_content.h"

#include <algorithm>
#include <chrono>

#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_viewer.h"

namespace vv {
namespace {

// How long a paint waits for the renders under the lens: a quarter of a frame at 60 Hz. A region
// from a recorded page takes well under a millisecond, so the frame that shows a move shows it
// sharp; a page recorded for the first time takes longer and arrives in a later frame.
constexpr std::chrono::microseconds kSameFrameBudget{4000};

bool contains(const std::vector<PdfMagnifierTile>& specs, const PdfMagnifierTile& spec) {
  return std::find(specs.begin(), specs.end(), spec) != specs.end();
}

}  // namespace

PdfMagnifierContent::PdfMagnifierContent(PdfViewerControllerHolding& holder, Gtk::Widget& glass,
                                         MagnifyingGlassContent backdrop, LinkColor linkColor)
    : holder_(holder),
      glass_(glass),
      backdrop_(std::move(backdrop)),
      linkColor_(std::move(linkColor)) {
  // The viewer scrolled, zoomed or changed its book: the lens looks again.
  viewerConnection_ = holder_.controller().addListener([this] { glass_.queue_draw(); });
  documentConnection_ = holder_.documentRef().addListener([this] {
    links_.clear();  // another book
    glass_.queue_draw();
  });
  // The holder can swap its searcher, so the swap and the searcher's own changes are listened to
  // separately. The direct call below hooks up a searcher that is already there.
  searcherNotifierConnection_ =
      holder_.textSearcherListenable().addListener([this] { listenToSearcher(); });
  listenToSearcher();
}

void PdfMagnifierContent::listenToSearcher() {
  // The old searcher goes first, so that at most one searcher drives redraws; with none set, the
  // connection stays empty.
  searcherConnection_.disconnect();
  // New matches and a new current match show under the lens as they do on the page.
  if (const auto& searcher = holder_.textSearcherListenable().value()) {
    searcherConnection_ = searcher->addListener([this] { glass_.queue_draw(); });
  }
  glass_.queue_draw();
}

// Calls already posted check alive_ before they touch this object, so clearing the flag turns them
// into no-ops. The listeners capture this as well and have to be disconnected.
PdfMagnifierContent::~PdfMagnifierContent() {
  *alive_ = false;
  viewerConnection_.disconnect();
  documentConnection_.disconnect();
  searcherNotifierConnection_.disconnect();
  searcherConnection_.disconnect();
  for (Job& job : jobs_) job.handle.cancel();
}

// Null unless a GTK viewer is on screen and ready. Both conversions then give none, and
// wantUnder() in turn drops every wanted region.
PdfViewer* PdfMagnifierContent::viewer() const {
  auto* controller = dynamic_cast<GtkPdfViewerController*>(&holder_.controller());
  PdfViewer* viewer = controller != nullptr ? controller->viewer() : nullptr;
  if (viewer == nullptr || !viewer->get_mapped() || !holder_.controller().isReady()) return nullptr;
  return viewer;
}

std::optional<Point> PdfMagnifierContent::globalToDocument(Point point) const {
  PdfViewer* v = viewer();
  int x = 0, y = 0;
  // The translation gives the canvas origin in the glass's coordinates, and fails when the two
  // widgets are not realized in one window. With the origin at (40, 60), the point (100, 100) is
  // (60, 40) in the view.
  if (v == nullptr || !v->canvas().translate_coordinates(glass_, 0, 0, x, y)) return std::nullopt;
  return v->viewport().viewToDocument({point.x - x, point.y - y});
}

std::optional<Point> PdfMagnifierContent::documentToGlobal(Point point) const {
  PdfViewer* v = viewer();
  int x = 0, y = 0;
  if (v == nullptr || !v->canvas().translate_coordinates(glass_, 0, 0, x, y)) return std::nullopt;
  // The reverse order of globalToDocument(): first through the viewport, then the canvas offset is
  // added.
  const Point view = v->viewport().documentToView(point);
  return Point{view.x + x, view.y + y};
}

void PdfMagnifierContent::paint(const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
                                const MagnifyingGlassLayout& layout, const Rect& source,
                                double magnification) {
  if (backdrop_) {
    // Keeps the backdrop's clip, transform and source from leaking into the drawing that follows.
    cr->save();
    backdrop_(cr, area, layout, source, magnification);
    cr->restore();
  }
  // Asked again even after prepare(), since the viewer may have scrolled or zoomed in between.
  // Without a document position, the backdrop alone shows.
  const auto under = wantUnder(source, magnification);
  if (!under) return;
  const Rect documentRect = *under;
  // Results reach this object only as posted calls on this thread, so they have to be run here to
  // show in this paint. The wait ends early once arrived() has emptied jobs_; what is late queues
  // a redraw of its own.
  if (!jobs_.empty()) {
    painting_ = true;
    dispatcher_.runPosted(kSameFrameBudget, [this] { return jobs_.empty(); });
    painting_ = false;
  }

  // Each rendering where its part of the page is now: renderings at another scale first (a
  // moment blurred), the exact ones over them.
  const Rect lens = layout.lensRect();
  for (int exact = 0; exact < 2; ++exact) {
    for (const Tile& tile : tiles_) {
      // Pass 0 lets through the tiles no longer wanted, pass 1 the wanted ones. A tile at the
      // right scale also counts as old when just its region differs, as after a small move.
      if (contains(wanted_, tile.spec) != (exact == 1)) continue;
      const auto a = documentToGlobal({tile.documentRect.left(), tile.documentRect.top()});
      const auto b = documentToGlobal({tile.documentRect.right(), tile.documentRect.bottom()});
      if (!a || !b) continue;
      // Distance from the source's corner, enlarged, then added to the lens's corner: with the
      // lens at 200, the source at 150, the tile at 160 and magnification 2, x is 200 + 10 × 2 =
      // 220.
      const double x = lens.left() + (a->x - source.left()) * magnification;
      const double y = lens.top() + (a->y - source.top()) * magnification;
      const double width = (b->x - a->x) * magnification;
      const double height = (b->y - a->y) * magnification;
      // A zero scale would put the whole cairo context into an error state, and nothing after it
      // would be drawn.
      if (width <= 0 || height <= 0) continue;
      cr->save();
      cr->rectangle(x, y, width, height);
      cr->clip();
      cr->translate(x, y);
      // Surfaces hold device pixels: at device scale 2 a surface 400 pixels wide fills 200 units,
      // so it is scaled by 0.5 and each of its pixels meets one device pixel. An older tile is
      // stretched by whatever its scale differs.
      cr->scale(width / tile.surface->get_width(), height / tile.surface->get_height());
      cr->set_source(tile.surface, 0, 0);
      // The filter belongs to the pattern that set_source() has just made; set earlier, it would
      // go to the pattern being replaced.
      cairo_pattern_set_filter(cr->get_source()->cobj(), CAIRO_FILTER_GOOD);
      cr->paint();
      cr->restore();
    }
  }
  paintLinks(cr, documentRect, lens, source, magnification);
  paintMatches(cr, documentRect, lens, source, magnification);
}

void PdfMagnifierContent::paintMatches(const Cairo::RefPtr<Cairo::Context>& cr,
                                       const Rect& documentRect, const Rect& lens,
                                       const Rect& source, double magnification) {
  const auto& searcher = holder_.textSearcherListenable().value();
  if (!searcher || searcher->matches().empty()) return;
  const std::vector<Rect>& pages = holder_.controller().pageRects();
  for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
    const Rect& page = pages[i];
    // Pages that merely touch the rectangle's edge are passed over, as in pdfMagnifierTiles().
    if (page.right() <= documentRect.left() || page.left() >= documentRect.right() ||
        page.bottom() <= documentRect.top() || page.top() >= documentRect.bottom()) {
      continue;
    }
    // The page as it lies in the lens; the searcher scales its match boxes into it.
    const auto a = documentToGlobal({page.left(), page.top()});
    const auto b = documentToGlobal({page.right(), page.bottom()});
    if (!a || !b) continue;
    const Rect inLens{lens.left() + (a->x - source.left()) * magnification,
                      lens.top() + (a->y - source.top()) * magnification,
                      (b->x - a->x) * magnification, (b->y - a->y) * magnification};
    // The searcher counts pages from 1, pageRects() from 0. Its colour channels run from 0 to 255
    // and cairo's from 0 to 1, so 51 becomes 0.2.
    searcher->paintMatches(
        [&cr](const Rect& rect, const PdfColor& color) {
          cr->set_source_rgba(color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                              color.alpha / 255.0);
          cr->rectangle(rect.x, rect.y, rect.width, rect.height);
          cr->fill();
        },
        inLens, i + 1);
  }
}

// The rectangle is not needed here. A paint with the same source finds these specs among the jobs
// or tiles and does not ask twice.
void PdfMagnifierContent::prepare(const Rect& source, double magnification) {
  wantUnder(source, magnification);
}

std::optional<Rect> PdfMagnifierContent::wantUnder(const Rect& source, double magnification) {
  const auto topLeft = globalToDocument({source.left(), source.top()});
  const auto bottomRight = globalToDocument({source.right(), source.bottom()});
  if (!topLeft || !bottomRight) {
    // An empty list cancels all running renders while the viewer is away; tiles already drawn are
    // kept for its return.
    want({});
    return std::nullopt;
  }
  const Rect documentRect{topLeft->x, topLeft->y, bottomRight->x - topLeft->x,
                          bottomRight->y - topLeft->y};
  const PdfViewerController& controller = holder_.controller();
  if (controller.pageRects() != pageRects_) {
    // A new layout: renderings placed by the old one would show in the wrong place.
    tiles_.clear();
    pageRects_ = controller.pageRects();
  }
  // Pixels per layout unit: zoom 1.5, magnification 2 and device scale 2 give 6, so a page 600
  // units wide counts as 3600 pixels wide, of which just the part under the lens is rendered.
  const double scale = controller.currentZoom() * magnification * glass_.get_scale_factor();
  want(pdfMagnifierTiles(documentRect, controller.pageRects(), scale));
  return documentRect;
}

void PdfMagnifierContent::paintLinks(const Cairo::RefPtr<Cairo::Context>& cr,
                                     const Rect& documentRect, const Rect& lens,
                                     const Rect& source, double magnification) {
  // Without a colour callback alpha is 0, and the return below comes before any links are loaded.
  const PdfViewerColor color = linkColor_ ? linkColor_() : PdfViewerColor{0, 0, 0, 0};
  std::shared_ptr<PdfDocument> document = holder_.documentRef().value();
  if (color.alpha <= 0 || !document) return;
  const PdfViewerController& controller = holder_.controller();
  const std::vector<Rect>& pages = controller.pageRects();
  const std::vector<Size>& sizes = controller.pageSizes();
  for (int i = 0; i < static_cast<int>(pages.size()) && i < static_cast<int>(sizes.size()); ++i) {
    const Rect& page = pages[i];
    if (page.right() <= documentRect.left() || page.left() >= documentRect.right() ||
        page.bottom() <= documentRect.top() || page.top() >= documentRect.bottom()) {
      continue;
    }
    auto known = links_.find(i);
    if (known == links_.end()) {
      // insert() reports true just for the first request, so repeated paints do not start a second
      // load while one is under way. The page is tinted in a later paint.
      if (loadingLinks_.insert(i).second) {
        document->loadLinks(
            i, PdfPriority::visible,
            [post = dispatcher_.poster(), alive = std::weak_ptr<bool>(alive_), this, i,
             document](PdfResult<std::vector<PdfLink>> result) {
              post([alive, this, i, document, result = std::move(result)]() mutable {
                auto live = alive.lock();
                if (!live || !*live) return;
                // Erased before the book check, so that a late answer for the previous book frees
                // the page for a load from the new one.
                loadingLinks_.erase(i);
                if (document != holder_.documentRef().value()) return;  // another book now
                // A failed load counts as a page without links: it is not tried again.
                links_[i] = result.ok() ? std::move(result.value) : std::vector<PdfLink>{};
                if (!painting_) glass_.queue_draw();
              });
            });
      }
      continue;
    }
    // Page points to the layout, then to the glass, then into the lens.
    const double sx = page.width / sizes[i].width;
    const double sy = page.height / sizes[i].height;
    cr->set_source_rgba(color.red, color.green, color.blue, color.alpha);
    for (const PdfLink& link : known->second) {
      const auto a = documentToGlobal({page.left() + link.rect.left() * sx,
                                       page.top() + link.rect.top() * sy});
      const auto b = documentToGlobal({page.left() + link.rect.right() * sx,
                                       page.top() + link.rect.bottom() * sy});
      if (!a || !b) continue;
      cr->rectangle(lens.left() + (a->x - source.left()) * magnification,
                    lens.top() + (a->y - source.top()) * magnification,
                    (b->x - a->x) * magnification, (b->y - a->y) * magnification);
    }
    // One fill for all the page's links: under cairo's default winding rule, overlapping areas are
    // tinted once, not twice as dark. It also empties the path for the next page.
    cr->fill();
  }
}

void PdfMagnifierContent::want(std::vector<PdfMagnifierTile> wanted) {
  // Also with the same regions: one may have found no document before, or failed.
  wanted_ = std::move(wanted);
  // What moved out from under the lens is not rendered.
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    if (contains(wanted_, it->spec)) {
      ++it;
    } else {
      // Erasing the entry matters as much as cancelling: a result already posted then finds no job
      // in arrived() and is dropped.
      it->handle.cancel();
      ++rendersCancelled_;
      it = jobs_.erase(it);
    }
  }
  std::shared_ptr<PdfDocument> document = holder_.documentRef().value();
  if (!document) return;
  for (const PdfMagnifierTile& spec : wanted_) {
    const bool kept = std::any_of(tiles_.begin(), tiles_.end(),
                                  [&](const Tile& tile) { return tile.spec == spec; });
    const bool asked = std::any_of(jobs_.begin(), jobs_.end(),
                                   [&](const Job& job) { return job.spec == spec; });
    // Paints call this again and again with an unchanged list, so a spec that has its tile or a
    // running job is skipped. The layout may also hold more pages than the document.
    if (kept || asked || spec.pageIndex >= document->pageCount()) continue;
    ++rendersRequested_;
    // The answer is posted, not handled in place: arrived() looks its job up in jobs_, and the
    // entry is added only after renderRegion() has returned.
    PdfJobHandle handle = document->renderRegion(
        spec, PdfPriority::visible,
        [post = dispatcher_.poster(), alive = std::weak_ptr<bool>(alive_), this,
         spec](PdfRenderResult result) {
          post([alive, this, spec, result = std::move(result)]() mutable {
            auto live = alive.lock();
            if (live && *live) arrived(spec, std::move(result));
          });
        });
    jobs_.push_back({spec, handle});
  }
}

void PdfMagnifierContent::arrived(const PdfMagnifierTile& spec, PdfRenderResult result) {
  auto job = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.spec == spec; });
  if (job == jobs_.end()) return;  // cancelled meanwhile
  jobs_.erase(job);
  // A failed render leaves neither job nor tile, so the next want() asks again. No redraw is
  // queued here, which keeps a lasting failure from causing paint after paint.
  if (!result.ok() || !result.value || !contains(wanted_, spec)) return;
  ++rendersCompleted_;
  const std::vector<Rect>& pages = holder_.controller().pageRects();
  if (spec.pageIndex < 0 || spec.pageIndex >= static_cast<int>(pages.size())) return;
  std::shared_ptr<PdfImage> image = std::move(result.value);
  // The surface uses the image's memory without copying it, so the tile must hold the image for as
  // long as the surface.
  auto surface = Cairo::ImageSurface::create(image->data(), Cairo::FORMAT_ARGB32, image->width(),
                                             image->height(), image->stride());
  tiles_.push_back({spec, pdfMagnifierTileRect(spec, pages[spec.pageIndex]), image, surface});
  // Once everything under the lens has its rendering, the older ones go.
  const bool complete = std::all_of(wanted_.begin(), wanted_.end(), [&](const PdfMagnifierTile& w) {
    return std::any_of(tiles_.begin(), tiles_.end(), [&](const Tile& t) { return t.spec == w; });
  });
  if (complete) {
    tiles_.erase(std::remove_if(tiles_.begin(), tiles_.end(),
                                [&](const Tile& t) { return !contains(wanted_, t.spec); }),
                 tiles_.end());
  }
  if (!painting_) glass_.queue_draw();  // else it shows in the paint under way
}

}  // namespace vv
