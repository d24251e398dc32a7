#pragma once
// The text source of an open engine document (see PdfTextSource); pages count from 1 here and
// from 0 in the document.

#include <memory>

#include "pdf/api/pdf_document.h"
#include "pdf/api/pdf_text_source.h"

namespace vv {

class DocumentTextSource final : public PdfTextSource {
 public:
  // Shares ownership of `document`, which must not be null.
  explicit DocumentTextSource(std::shared_ptr<PdfDocument> document);

  int pageCount() const override { return document_->pageCount(); }
  // The empty size outside the document.
  Size pageSize(int pageNumber) const override;
  PdfPageText pageText(int pageNumber) override { return document_->pageText(pageNumber - 1); }

 private:
  std::shared_ptr<PdfDocument> document_;
};

}  // namespace vv
