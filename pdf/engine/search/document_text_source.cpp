/*
 * Adapts an open document to the text source interface, converting page numbers that start at 1
 * into indexes from 0.
 */
#include "pdf/engine/search/document_text_source.h"

#include <stdexcept>

namespace vv {

DocumentTextSource::DocumentTextSource(std::shared_ptr<PdfDocument> document)
    : document_(std::move(document)) {
  // Checked once here because the other methods dereference document_ without a test.
  if (!document_) throw std::invalid_argument("DocumentTextSource needs a document");
}

Size DocumentTextSource::pageSize(int pageNumber) const {
  const auto& sizes = document_->pageSizes();
  // With three pages, 3 reads index 2, while 0 and 4 give the empty size.
  if (pageNumber < 1 || pageNumber > static_cast<int>(sizes.size())) return {};
  return sizes[pageNumber - 1];
}

std::shared_ptr<PdfTextSource> makeDocumentTextSource(std::shared_ptr<PdfDocument> document) {
  return std::make_shared<DocumentTextSource>(std::move(document));
}

}  // namespace vv
