#pragma once
// The text source of an open document, for the text searcher. Shares ownership of the document.

#include <memory>
#include <utility>

#include "pdf/api/pdf_document.h"
#include "pdf/api/pdf_text_source.h"

namespace vv {

class PdfDocumentTextSource : public PdfTextSource {
 public:
  explicit PdfDocumentTextSource(std::shared_ptr<PdfDocument> document)
      : document_(std::move(document)) {}

  int pageCount() const override { return document_->pageCount(); }
  // Throws std::out_of_range outside [1, pageCount].
  Size pageSize(int pageNumber) const override { return document_->pageSize(pageNumber - 1); }
  PdfPageText pageText(int pageNumber) override { return document_->pageText(pageNumber - 1); }

 private:
  std::shared_ptr<PdfDocument> document_;
};

}  // namespace vv
