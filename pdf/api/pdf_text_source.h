#pragma once
// What the engine offers the text searcher of one open document: the page count, page sizes and
// the text of each page with a box per UTF-16 code unit. The engine implements it over its
// document; the searcher shares ownership so that an extraction in flight keeps the document
// alive.

#include "base/geometry.h"
#include "pdf/api/pdf_page_text.h"

namespace vv {

class PdfTextSource {
 public:
  virtual ~PdfTextSource() = default;

  // Pages of the document. Any thread; cheap.
  virtual int pageCount() const = 0;
  // Size of a page (from 1) in points, as the boxes of its text measure it. Any thread; cheap.
  virtual Size pageSize(int pageNumber) const = 0;
  // Extracts the text of a page (from 1). Blocking: call it on a worker thread only, never on the
  // UI thread. Safe to call from several threads at once. Throws std::exception when the page
  // cannot be read.
  virtual PdfPageText pageText(int pageNumber) = 0;
};

}  // namespace vv
