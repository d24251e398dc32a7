/*
 * Turns asynchronous requests on a document into jobs for the shared worker pool. Rendering builds
 * its own run and drop parts, because the core takes the job token and returns a complete result;
 * the three loads give a small lambda to submitRead, which adds the status handling and the
 * cancelled result. Jobs capture a copy of core_, not this.
 */
#include "pdf/engine/mupdf_document.h"

#include <utility>

#include "pdf/engine/pooled_read.h"

namespace vv::mupdf {

PdfJobHandle MupdfDocument::renderRegion(const PdfRenderRequest& request, PdfPriority priority,
                                         PdfRenderCallback callback) {
  // Held by shared pointer because both lambdas need the same callback.
  auto deliver = std::make_shared<PdfRenderCallback>(std::move(callback));
  auto run = [core = core_, request, deliver](JobToken& token) {
    PdfRenderResult result = core->render(request, &token);
    // An empty callback is skipped, since calling an empty std::function would throw on the
    // worker.
    if (*deliver) (*deliver)(std::move(result));
  };
  auto drop = [deliver] {
    PdfRenderResult result;
    result.status = PdfJobStatus::cancelled;
    if (*deliver) (*deliver)(std::move(result));
  };
  return pool_.submit(priority, std::move(run), std::move(drop));
}

PdfJobHandle MupdfDocument::loadLinks(
    int pageIndex, PdfPriority priority,
    std::function<void(PdfResult<std::vector<PdfLink>>)> callback) {
  return submitRead<std::vector<PdfLink>>(
      pool_, priority, [core = core_, pageIndex] { return core->links(pageIndex); },
      std::move(callback));
}

PdfJobHandle MupdfDocument::loadOutline(
    std::function<void(PdfResult<std::vector<PdfOutlineNode>>)> callback) {
  // The caller gives no priority here; an outline request queues as visible.
  return submitRead<std::vector<PdfOutlineNode>>(
      pool_, PdfPriority::visible, [core = core_] { return core->outline(); }, std::move(callback));
}

PdfJobHandle MupdfDocument::loadPageText(int pageIndex, PdfPriority priority,
                                         std::function<void(PdfResult<PdfPageText>)> callback) {
  return submitRead<PdfPageText>(
      pool_, priority, [core = core_, pageIndex] { return core->pageText(pageIndex); },
      std::move(callback));
}

}  // namespace vv::mupdf
