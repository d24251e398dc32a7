#pragma once
// Region rendering: a rectangle of pixels cut out of a page scaled to a full size.

#include <functional>
#include <memory>

#include "pdf/api/pdf_image.h"
#include "pdf/api/pdf_job.h"

namespace vv {

// The region (x, y, width, height), in pixels, of page `pageIndex` scaled to exactly
// fullWidth × fullHeight pixels. A whole page is {i, 0, 0, w, h, w, h}.
struct PdfRenderRequest {
  int pageIndex = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  double fullWidth = 0;
  double fullHeight = 0;

  bool operator==(const PdfRenderRequest&) const = default;
};

// When done, the image has the region's size: page drawn with its annotations and form fields on
// an opaque white background.
using PdfRenderResult = PdfResult<std::shared_ptr<PdfImage>>;

// Called exactly once per request, on an engine worker thread.
using PdfRenderCallback = std::function<void(PdfRenderResult)>;

}  // namespace vv
