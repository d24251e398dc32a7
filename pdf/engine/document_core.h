#pragma once
// One open MuPDF document and everything read from it: page bounds, recorded pages, links,
// outline, text and region renders. All calls are blocking and thread-safe; only access to the
// document itself (loading a page, recording it, links, outline) is serialised by the document
// lock, so text extraction of recorded pages runs in parallel. Renders run apart: each rendering
// thread opens a copy of the document in its own RenderContext, from the same open file, and
// records and draws the pages it renders there, sharing nothing with the other threads.

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/api/pdf_link.h"
#include "pdf/api/pdf_outline_node.h"
#include "pdf/api/pdf_page_text.h"
#include "pdf/api/pdf_render.h"
#include "pdf/engine/counting_file_stream.h"
#include "pdf/engine/display_list_cache.h"
#include "pdf/engine/job_pool.h"
#include "pdf/engine/mupdf_resources.h"
#include "pdf/engine/pixel_buffer_pool.h"

namespace vv::mupdf {

class DocumentCore {
 public:
  // Throws PdfOpenError.
  // Rendered images take their pixels from `pixels` when given; `progress` hears of the bytes
  // read until the open ends.
  static std::shared_ptr<DocumentCore> open(const std::string& path, int displayListCapacity,
                                            std::shared_ptr<PixelBufferPool> pixels = nullptr,
                                            PdfOpenProgress progress = nullptr);
  ~DocumentCore();

  const std::string& path() const { return path_; }
  int pageCount() const { return static_cast<int>(pageSizes_.size()); }
  const std::vector<Size>& pageSizes() const { return pageSizes_; }

  // The rest throw std::out_of_range for a bad page index and PdfError when MuPDF fails.
  std::shared_ptr<fz_display_list> displayList(int page);
  std::vector<PdfLink> links(int page);
  std::vector<PdfOutlineNode> outline();
  std::optional<PdfDestination> namedDestination(const std::string& name);
  PdfPageText pageText(int page);

  // Renders `request`; reports failures and cancellation in the result instead of throwing.
  PdfRenderResult render(const PdfRenderRequest& request, JobToken* token);

 private:
  class RenderCopy;

  DocumentCore(std::string path, std::shared_ptr<SharedFile> file, DocumentPtr document,
               std::vector<fz_rect> bounds, int displayListCapacity,
               std::shared_ptr<PixelBufferPool> pixels);
  std::shared_ptr<PdfImage> newImage(int width, int height);
  // The calling thread's copy of the document, opened on its first render. Throws PdfError.
  RenderCopy& renderCopy();

  void checkPage(int page) const;
  static constexpr int kMaxOutlineDepth = 64;
  // The outline items from `item` on, with their children. Requires the document lock.
  std::vector<PdfOutlineNode> outlineLocked(fz_context* ctx, pdf_obj* item, std::set<int>& seen,
                                            int depth);

  const std::string path_;
  const std::shared_ptr<SharedFile> file_;
  const int displayListCapacity_;
  std::mutex documentMutex_;
  DocumentPtr document_;
  const std::vector<fz_rect> bounds_;
  const std::vector<Size> pageSizes_;
  DisplayListCache displayLists_;
  const std::shared_ptr<PixelBufferPool> pixels_;
  std::mutex copiesMutex_;
  std::vector<std::unique_ptr<RenderCopy>> copies_;  // one per thread that rendered; only grows
};

}  // namespace vv::mupdf
