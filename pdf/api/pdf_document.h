#pragma once
// An open PDF document. Obtained from PdfEngine::open; shared by whoever reads it, and closed when
// the last owner lets go (requests in flight keep it open until they finish).
//
// Page indices count from 0. "Page space" is points from a page's top-left corner as displayed
// (rotation applied), y growing downwards; destinations instead carry PDF user space, as
// PdfDestination says.
//
// Thread safety: every member may be called from any thread. The blocking reads wait for the
// document (MuPDF reads one document on one thread at a time): call them from a worker, never
// from the UI thread. The asynchronous forms run them on the engine's workers and call back there.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "pdf/api/pdf_destination.h"
#include "pdf/api/pdf_job.h"
#include "pdf/api/pdf_link.h"
#include "pdf/api/pdf_outline_node.h"
#include "pdf/api/pdf_page_text.h"
#include "pdf/api/pdf_render.h"

namespace vv {

class PdfDocument {
 public:
  virtual ~PdfDocument() = default;

  virtual const std::string& path() const = 0;
  virtual int pageCount() const = 0;
  // Every page's size in points, rotation applied; known from the moment the document is open.
  virtual const std::vector<Size>& pageSizes() const = 0;
  // Throws std::out_of_range outside [0, pageCount).
  Size pageSize(int pageIndex) const { return pageSizes().at(pageIndex); }

  // Renders a region of a page (see PdfRenderRequest) on the engine's workers. Requests of
  // different pages, and of the same page once it is recorded, render in parallel.
  virtual PdfJobHandle renderRegion(const PdfRenderRequest& request, PdfPriority priority,
                                    PdfRenderCallback callback) = 0;

  // Blocking reads; they throw PdfError on failure and std::out_of_range for a bad page index.
  virtual std::vector<PdfLink> links(int pageIndex) = 0;
  virtual std::vector<PdfOutlineNode> outline() = 0;
  virtual PdfPageText pageText(int pageIndex) = 0;
  // A named destination of the document, or none when it has no such name.
  virtual std::optional<PdfDestination> namedDestination(const std::string& name) = 0;

  // The same reads on the engine's workers; each callback runs exactly once there.
  virtual PdfJobHandle loadLinks(int pageIndex, PdfPriority priority,
                                 std::function<void(PdfResult<std::vector<PdfLink>>)> callback) = 0;
  virtual PdfJobHandle loadOutline(
      std::function<void(PdfResult<std::vector<PdfOutlineNode>>)> callback) = 0;
  virtual PdfJobHandle loadPageText(int pageIndex, PdfPriority priority,
                                    std::function<void(PdfResult<PdfPageText>)> callback) = 0;
};

}  // namespace vv
