/*
 * Opens a PDF, checks it up front, and then serves renders, links, the outline, named destinations
 * and page text from it. Renders use a separate copy of the document for each RenderContext, so
 * they do not wait for documentMutex_. The other readers share document_ and hold that mutex while
 * they call MuPDF on it. Recorded pages are cached twice: in each copy for rendering, and in the
 * core for text extraction. Page indices count from 0 here.
 */
#include "pdf/engine/document_core.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "pdf/api/pdf_open_error.h"
#include "pdf/engine/counting_file_stream.h"
#include "pdf/engine/destination_conversion.h"
#include "pdf/engine/mupdf_calls.h"
#include "pdf/engine/page_text_assembler.h"
#include "pdf/engine/pdf_file_check.h"
#include "pdf/engine/pdf_objects.h"

namespace vv::mupdf {
namespace {

std::vector<Size> sizesOf(const std::vector<fz_rect>& bounds) {
  std::vector<Size> sizes;
  sizes.reserve(bounds.size());
  for (const auto& b : bounds) sizes.push_back({b.x1 - b.x0, b.y1 - b.y0});
  return sizes;
}

// Makes the page's (x0, y0) corner the origin, without scaling or flipping: on a page with x0 =
// 10, an r.x0 of 30 becomes 20.
Rect toPageSpace(const fz_rect& r, const fz_rect& page) {
  return Rect::fromLTRB(r.x0 - page.x0, r.y0 - page.y0, r.x1 - page.x0, r.y1 - page.y0);
}

// Reports a missing engine context as an open error of its own kind, so that the caller of open
// can tell it from a damaged file.
fz_context* contextForOpen(const std::string& path) {
  try {
    return threadContext();
  } catch (const PdfError& error) {
    throw makeOpenError(PdfOpenFailure::engineUnavailable, path);
  }
}

PdfRenderResult failedRender(std::string error) {
  PdfRenderResult result;
  result.status = PdfJobStatus::failed;
  result.error = std::move(error);
  return result;
}

PdfRenderResult cancelledRender() {
  PdfRenderResult result;
  result.status = PdfJobStatus::cancelled;
  return result;
}

// The full sizes become scale factors, so NaN, infinity and zero are refused. x and y are not
// restricted.
bool isValidRequest(const PdfRenderRequest& r) {
  return r.width > 0 && r.height > 0 && std::isfinite(r.fullWidth) && r.fullWidth > 0 &&
         std::isfinite(r.fullHeight) && r.fullHeight > 0;
}

PdfError unreadablePage(int page, const std::string& path, const CallError& error) {
  return PdfError("Cannot read page " + std::to_string(page + 1) + " of " + path + ": " +
                  error.message);
}

}  // namespace

// The document as one rendering thread sees it: opened and recorded in that thread's
// RenderContext, used by that thread only, dropped from whichever thread closes the document.
class DocumentCore::RenderCopy {
 public:
  // Takes over the caller's reference to `document`.
  RenderCopy(std::shared_ptr<RenderContext> context, fz_document* document, int capacity)
      : context_(std::move(context)), document_(document), lists_(capacity) {}
  // The cached lists go before the document. A list that a render still holds survives this,
  // because its deleter has its own share of the context. The document pointer is captured by
  // value, so the callback does not depend on this object.
  ~RenderCopy() {
    lists_.clear();
    context_->drop([document = document_](fz_context* ctx) { fz_drop_document(ctx, document); });
  }
  RenderCopy(const RenderCopy&) = delete;
  RenderCopy& operator=(const RenderCopy&) = delete;

  RenderContext& context() const { return *context_; }

  // Throws PdfError when the page cannot be read.
  std::shared_ptr<fz_display_list> displayList(int page, const std::string& path) {
    // Looking up and inserting need no common lock, since one thread alone records into this copy.
    if (auto list = lists_.find(page)) return list;
    CallError error;
    fz_display_list* raw = context_->use(
        [&](fz_context* ctx) { return newPageDisplayList(ctx, document_, page, &error); });
    if (!raw) throw unreadablePage(page, path, error);
    // The deleter shares the context, so the last holder may release the list on any thread, even
    // after this copy is gone.
    auto list = std::shared_ptr<fz_display_list>(raw, [context = context_](fz_display_list* l) {
      context->drop([l](fz_context* ctx) { fz_drop_display_list(ctx, l); });
    });
    lists_.insert(page, list);
    return list;
  }

 private:
  const std::shared_ptr<RenderContext> context_;
  fz_document* const document_;
  DisplayListCache lists_;
};

// Throws at the first check that fails. Pages are counted and measured only once the document is
// known to need no password.
std::shared_ptr<DocumentCore> DocumentCore::open(const std::string& path, int displayListCapacity,
                                                 std::shared_ptr<PixelBufferPool> pixels,
                                                 PdfOpenProgress progress) {
  // The last report comes when the open ends, whichever way.
  auto reads = progress ? std::make_shared<ReadProgress>(std::move(progress)) : nullptr;
  // A destructor, so that it also runs on each throw below. `reads` is declared earlier and
  // therefore outlives the raw pointer kept here.
  struct Finish {
    ReadProgress* reads;
    ~Finish() {
      if (reads) reads->finish();
    }
  } finish{reads.get()};

  if (auto error = checkPdfFile(path)) throw *error;
  fz_context* ctx = contextForOpen(path);

  CallError error;
  auto file = SharedFile::open(path.c_str(), &error);
  if (!file) throw makeOpenError(PdfOpenFailure::damaged, path, error.message);
  // This reference ends when open returns; the document lives on with its own.
  StreamPtr stream(openCountingFileStream(ctx, file, reads, &error));
  if (!stream) throw makeOpenError(PdfOpenFailure::damaged, path, error.message);
  DocumentPtr document(openPdfDocumentFromStream(ctx, stream.get(), &error));
  if (!document) throw makeOpenError(PdfOpenFailure::damaged, path, error.message);

  // Three outcomes: negative for an error, zero for an open document, positive when a password is
  // needed.
  int locked = needsPassword(ctx, document.get(), &error);
  if (locked < 0) throw makeOpenError(PdfOpenFailure::damaged, path, error.message);
  if (locked) throw makeOpenError(PdfOpenFailure::passwordProtected, path);

  int count = countPages(ctx, document.get(), &error);
  if (count < 0) throw makeOpenError(PdfOpenFailure::damaged, path, error.message);
  if (count == 0) throw makeOpenError(PdfOpenFailure::damaged, path, "it has no pages");

  // The viewer lays out every page at once, so all sizes are read now.
  std::vector<fz_rect> bounds(count);
  for (int page = 0; page < count; ++page) {
    if (boundPage(ctx, document.get(), page, &bounds[page], &error) < 0) {
      throw makeOpenError(PdfOpenFailure::damaged, path,
                          "page " + std::to_string(page + 1) + ": " + error.message);
    }
  }
  return std::shared_ptr<DocumentCore>(new DocumentCore(path, std::move(file), std::move(document),
                                                        std::move(bounds), displayListCapacity,
                                                        std::move(pixels)));
}

// pageSizes_ is computed from the member bounds_, because the parameter has been moved from by
// then. The class must therefore declare bounds_ before pageSizes_.
DocumentCore::DocumentCore(std::string path, std::shared_ptr<SharedFile> file, DocumentPtr document,
                           std::vector<fz_rect> bounds, int displayListCapacity,
                           std::shared_ptr<PixelBufferPool> pixels)
    : path_(std::move(path)),
      file_(std::move(file)),
      displayListCapacity_(displayListCapacity),
      document_(std::move(document)),
      bounds_(std::move(bounds)),
      pageSizes_(sizesOf(bounds_)),
      displayLists_(displayListCapacity),
      pixels_(std::move(pixels)) {}

// Defined here because destroying copies_ needs the complete RenderCopy class.
DocumentCore::~DocumentCore() = default;

// Pixel memory comes from the pool if there is one; otherwise the image provides its own.
std::shared_ptr<PdfImage> DocumentCore::newImage(int width, int height) {
  if (!pixels_) return std::make_shared<PdfImage>(width, height);
  return std::make_shared<PdfImage>(width, height,
                                    pixels_->acquire(PdfImage::byteCount(width, height)));
}

void DocumentCore::checkPage(int page) const {
  if (page < 0 || page >= pageCount()) {
    throw std::out_of_range("page index " + std::to_string(page) + " outside 0.." +
                            std::to_string(pageCount() - 1));
  }
}

// Takes documentMutex_ itself, unlike outlineLocked, which relies on its caller for that. The
// first lookup comes before the lock, so a cached page does not wait for a thread that is reading
// links or the outline.
std::shared_ptr<fz_display_list> DocumentCore::displayList(int page) {
  checkPage(page);
  if (auto list = displayLists_.find(page)) return list;
  std::lock_guard lock(documentMutex_);
  if (auto list = displayLists_.find(page)) return list;  // recorded while we waited
  fz_context* ctx = threadContext();
  CallError error;
  fz_display_list* raw = newPageDisplayList(ctx, document_.get(), page, &error);
  if (!raw) throw unreadablePage(page, path_, error);
  auto list = shareDisplayList(raw);
  displayLists_.insert(page, list);
  return list;
}

// Bad requests and exceptions come back as a failed result instead of being thrown. `token` may be
// null; otherwise it is checked before the copy is fetched, after the page is recorded and after
// drawing.
PdfRenderResult DocumentCore::render(const PdfRenderRequest& request, JobToken* token) {
  if (request.pageIndex < 0 || request.pageIndex >= pageCount()) {
    return failedRender("No page " + std::to_string(request.pageIndex + 1) + " in " + path_ + ".");
  }
  if (!isValidRequest(request)) return failedRender("Empty render region requested.");
  try {
    if (token && token->cancelled()) return cancelledRender();
    RenderCopy& copy = renderCopy();
    auto list = copy.displayList(request.pageIndex, path_);
    if (token && token->cancelled()) return cancelledRender();

    auto image = newImage(request.width, request.height);
    const fz_rect& page = bounds_[request.pageIndex];
    // The page's corner moves to the origin first, then points scale to pixels of the whole page.
    // A page 600 points wide with fullWidth 1200 gets scale 2, so an area with x = 300 and width
    // 256 covers points 150 to 278.
    fz_matrix ctm = fz_concat(fz_translate(-page.x0, -page.y0),
                              fz_scale(request.fullWidth / (page.x1 - page.x0),
                                       request.fullHeight / (page.y1 - page.y0)));
    fz_irect area{request.x, request.y, request.x + request.width, request.y + request.height};

    fz_cookie cookie{};
    CallError error;
    // MuPDF looks at the cookie's abort field while it runs a list, so a cancel can end the
    // drawing early.
    if (token) token->bindAbortFlag(&cookie.abort);
    int outcome = copy.context().use([&](fz_context* ctx) {
      return renderDisplayList(ctx, list.get(), ctm, area, image->data(), &cookie, &error);
    });
    if (token) token->unbindAbortFlag();

    // A cancel that came too late to stop the drawing still discards the finished image.
    if (outcome > 0 || (token && token->cancelled())) return cancelledRender();
    if (outcome < 0) {
      return failedRender("Cannot render page " + std::to_string(request.pageIndex + 1) + " of " +
                          path_ + ": " + error.message);
    }
    PdfRenderResult result;
    result.status = PdfJobStatus::done;
    result.value = std::move(image);
    return result;
  } catch (const std::bad_alloc&) {
    // Caught ahead of std::exception, its base class, to give a message about memory.
    return failedRender("Not enough memory to render page " +
                        std::to_string(request.pageIndex + 1) + ".");
  } catch (const std::exception& e) {
    return failedRender(e.what());
  }
}

// Finds this thread's copy by its context, or opens one. Releasing the lock between search and
// insertion cannot produce duplicates, as only this thread would add a copy for its context. The
// returned reference stays valid when copies_ grows, because the container holds pointers.
DocumentCore::RenderCopy& DocumentCore::renderCopy() {
  auto context = RenderContext::ofThisThread();
  {
    std::lock_guard lock(copiesMutex_);
    for (const auto& copy : copies_) {
      // Comparing addresses is enough: a copy keeps its context alive, so a new context cannot
      // reuse the address.
      if (&copy->context() == context.get()) return *copy;
    }
  }
  // Opened outside the lock: other threads render from their own copies meanwhile.
  CallError error;
  fz_document* document = context->use([&](fz_context* ctx) -> fz_document* {
    // Reads through the descriptor opened at the start, not the path, and without progress, which
    // belongs to the open alone.
    fz_stream* stream = openCountingFileStream(ctx, file_, nullptr, &error);
    if (!stream) return nullptr;
    fz_document* opened = openPdfDocumentFromStream(ctx, stream, &error);
    // Dropped whether or not the document opened; an opened one keeps its own reference.
    fz_drop_stream(ctx, stream);
    return opened;
  });
  if (!document) throw PdfError("Cannot read " + path_ + ": " + error.message);
  auto copy = std::make_unique<RenderCopy>(std::move(context), document, displayListCapacity_);
  std::lock_guard lock(copiesMutex_);
  copies_.push_back(std::move(copy));
  // The reference is taken while the lock is still held, before another thread can append its
  // copy.
  return *copies_.back();
}

std::vector<PdfLink> DocumentCore::links(int page) {
  checkPage(page);
  std::lock_guard lock(documentMutex_);
  fz_context* ctx = threadContext();
  pdf_document* pdf = asPdf(ctx, document_.get());
  CallError error;
  int count = countAnnotations(ctx, pdf, page, &error);
  std::vector<PdfLink> links;
  for (int i = 0; i < count; ++i) {
    RawLink raw;
    // A failed read only ends the loop. The check of error.code after it then throws, and the
    // links gathered so far are discarded.
    if (readLink(ctx, pdf, page, i, &raw, &error) < 0) break;
    // The index runs over all annotations of the page, of which links are only a part.
    if (!raw.isLink) continue;
    PdfLink link;
    link.rect = toPageSpace(raw.rect, bounds_[page]);
    link.destination = toPdfDestination(raw.dest);
    // An empty URI leaves link.uri unset, like a missing one.
    if (raw.uri && *raw.uri) link.uri = raw.uri;
    links.push_back(std::move(link));
  }
  if (error.code) {
    throw PdfError("Cannot read the links of page " + std::to_string(page + 1) + " of " + path_ +
                   ": " + error.message);
  }
  return links;
}

// The caller holds documentMutex_. Siblings are walked in the loop and children by recursion, with
// `seen` shared by the whole tree.
std::vector<PdfOutlineNode> DocumentCore::outlineLocked(fz_context* ctx, pdf_obj* item,
                                                        std::set<int>& seen, int depth) {
  std::vector<PdfOutlineNode> nodes;
  // A damaged file may link items in a circle or nest them without end.
  while (item && depth < kMaxOutlineDepth) {
    int number = objectNumber(ctx, item);
    // A repeated object ends this sibling list but keeps its nodes: A, B, then A again yields A
    // and B. Items without a positive object number are not tracked.
    if (number > 0 && !seen.insert(number).second) break;
    RawOutlineItem raw;
    CallError error;
    if (readOutlineItem(ctx, asPdf(ctx, document_.get()), item, &raw, &error) < 0) {
      throw PdfError("Cannot read the outline of " + path_ + ": " + error.message);
    }
    PdfOutlineNode node;
    node.title = raw.title ? raw.title : "";
    node.destination = toPdfDestination(raw.dest);
    // At kMaxOutlineDepth the call returns an empty list, so deeper levels are cut off without an
    // error.
    node.children = outlineLocked(ctx, raw.first, seen, depth + 1);
    nodes.push_back(std::move(node));
    item = raw.next;
  }
  return nodes;
}

std::vector<PdfOutlineNode> DocumentCore::outline() {
  std::lock_guard lock(documentMutex_);
  fz_context* ctx = threadContext();
  CallError error;
  pdf_obj* first = firstOutlineItem(ctx, asPdf(ctx, document_.get()), &error);
  // No first item and no error means that the document has no outline; the result is then empty.
  if (!first && error.code) {
    throw PdfError("Cannot read the outline of " + path_ + ": " + error.message);
  }
  std::set<int> seen;
  return outlineLocked(ctx, first, seen, 0);
}

std::optional<PdfDestination> DocumentCore::namedDestination(const std::string& name) {
  std::lock_guard lock(documentMutex_);
  fz_context* ctx = threadContext();
  RawDestination raw;
  CallError error;
  if (readNamedDestination(ctx, asPdf(ctx, document_.get()), name.c_str(), &raw, &error) < 0) {
    throw PdfError("Cannot look up the destination " + name + " in " + path_ + ": " +
                   error.message);
  }
  // A destination without a valid page becomes none here; only a failed lookup throws.
  return toPdfDestination(raw);
}

PdfPageText DocumentCore::pageText(int page) {
  // Checks the page index and locks as needed. The extraction below works on the recorded list
  // alone, so it runs without documentMutex_, and this share keeps the list alive if the cache
  // evicts it.
  auto list = displayList(page);
  CallError error;
  StextPagePtr text(newStextPage(threadContext(), list.get(), &error));
  if (!text) {
    throw PdfError("Cannot read the text of page " + std::to_string(page + 1) + " of " + path_ +
                   ": " + error.message);
  }
  const fz_rect& pageBounds = bounds_[page];
  std::vector<TextLineGlyphs> lines;
  for (const fz_stext_block* block = text->first_block; block; block = block->next) {
    // The block's content is a union, so u.t may be read for text blocks only.
    if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
    for (const fz_stext_line* line = block->u.t.first_line; line; line = line->next) {
      TextLineGlyphs glyphs;
      for (const fz_stext_char* c = line->first_char; c; c = c->next) {
        // The quad of a slanted or rotated character becomes its upright bounding box, relative to
        // the page's corner like the link rectangles.
        glyphs.push_back(
            {static_cast<char32_t>(c->c), toPageSpace(fz_rect_from_quad(c->quad), pageBounds)});
      }
      lines.push_back(std::move(glyphs));
    }
  }
  return assemblePageText(lines);
}

}  // namespace vv::mupdf
