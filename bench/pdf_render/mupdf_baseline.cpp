/*
 * Renders page regions with MuPDF directly, as a baseline to compare the engine against. The
 * constructor opens a document, `prepare` records each requested page once as a display list, and
 * `render` replays that list into a temporary pixmap. `render` therefore needs `prepare` to have
 * covered its page. MuPDF errors are caught where they arise and reach the caller as
 * std::runtime_error.
 */
#include "mupdf_baseline.h"

#include <mupdf/fitz.h>

#include <mutex>
#include <stdexcept>

namespace vv::bench {
namespace {

// MuPDF's locks, as the engine sets them up.
std::mutex gLocks[FZ_LOCK_MAX];
void lockMutex(void*, int lock) {
  gLocks[lock].lock();
}
void unlockMutex(void*, int lock) {
  gLocks[lock].unlock();
}
fz_locks_context gLocksContext{nullptr, lockMutex, unlockMutex};

fz_display_list* recordPage(fz_context* ctx, fz_document* doc, int number, fz_rect* bounds) {
  fz_page* page = nullptr;
  fz_display_list* list = nullptr;
  // MuPDF raises errors by longjmp; fz_var keeps the values of these locals intact for the always
  // and catch blocks.
  fz_var(page);
  fz_var(list);
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, number);
    *bounds = fz_bound_page(ctx, page);
    list = fz_new_display_list_from_page(ctx, page);
  }
  fz_always(ctx) {
    fz_drop_page(ctx, page);
  }
  fz_catch(ctx) {
    return nullptr;
  }
  return list;
}

int drawRegion(fz_context* ctx, fz_display_list* list, fz_rect bounds, const Region& r,
               unsigned* firstPixel) {
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  int failed = 0;
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    // The page's corner moves to the origin before scaling: a page 600 units wide with a fullWidth
    // of 1200 is drawn at factor 2. The region's x and y count in those full-page pixels.
    fz_matrix ctm = fz_concat(
        fz_translate(-bounds.x0, -bounds.y0),
        fz_scale(r.fullWidth / (bounds.x1 - bounds.x0), r.fullHeight / (bounds.y1 - bounds.y0)));
    fz_irect area{r.x, r.y, r.x + r.width, r.y + r.height};
    pixmap = fz_new_pixmap_with_bbox(ctx, fz_device_bgr(ctx), area, nullptr, 1);
    // Filling every byte with 0xff, alpha included, gives opaque white paper under the page's
    // content.
    fz_clear_pixmap_with_value(ctx, pixmap, 0xff);
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_display_list(ctx, list, device, ctm, fz_rect_from_irect(area), nullptr);
    fz_close_device(ctx, device);
    *firstPixel = pixmap->samples[0];
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
  }
  fz_catch(ctx) {
    failed = 1;
  }
  return failed ? -1 : 0;
}

}  // namespace

struct MupdfBaseline::State {
  fz_context* ctx = nullptr;
  fz_document* doc = nullptr;
  std::vector<fz_display_list*> lists;
  std::vector<fz_rect> bounds;
};

MupdfBaseline::MupdfBaseline(const std::string& path) : state_(new State) {
  // The same locking as the engine's, so that the comparison is about the engine alone.
  state_->ctx = fz_new_context(nullptr, &gLocksContext, FZ_STORE_DEFAULT);
  fz_context* ctx = state_->ctx;
  fz_document* doc = nullptr;
  fz_var(doc);
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
    doc = fz_open_document(ctx, path.c_str());
  }
  fz_catch(ctx) {
    doc = nullptr;
  }
  // A destructor does not run for an object whose constructor throws, so the context and state are
  // released here.
  if (!doc) {
    fz_drop_context(ctx);
    delete state_;
    throw std::runtime_error("MuPDF cannot open " + path);
  }
  state_->doc = doc;
}

MupdfBaseline::~MupdfBaseline() {
  // The context goes after the lists and the document, because dropping them needs it.
  for (fz_display_list* list : state_->lists) fz_drop_display_list(state_->ctx, list);
  fz_drop_document(state_->ctx, state_->doc);
  fz_drop_context(state_->ctx);
  delete state_;
}

void MupdfBaseline::prepare(const std::vector<Region>& regions) {
  for (const Region& r : regions) {
    if (r.page < static_cast<int>(state_->lists.size()) && state_->lists[r.page]) continue;
    if (r.page >= static_cast<int>(state_->lists.size())) {
      // Lists and bounds are indexed by page number, so pages skipped over keep a null list until
      // a region asks for them.
      state_->lists.resize(r.page + 1, nullptr);
      state_->bounds.resize(r.page + 1);
    }
    state_->lists[r.page] = recordPage(state_->ctx, state_->doc, r.page, &state_->bounds[r.page]);
    if (!state_->lists[r.page]) throw std::runtime_error("MuPDF cannot record a page");
  }
}

unsigned MupdfBaseline::render(const Region& r) {
  unsigned pixel = 0;
  if (drawRegion(state_->ctx, state_->lists[r.page], state_->bounds[r.page], r, &pixel) < 0) {
    throw std::runtime_error("MuPDF cannot draw a region");
  }
  return pixel;
}

}  // namespace vv::bench
