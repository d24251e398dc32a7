/*
 * Creates the budget once and hands every caller the same object.
 */
#include "app/controllers/pdf/pdf_image_cache_budget.h"

namespace vv {

PdfImageCacheBudget& sharedPdfImageCacheBudget() {
  static PdfImageCacheBudget* budget = new PdfImageCacheBudget(pdfImageCacheBytesFor);
  return *budget;
}

}  // namespace vv
