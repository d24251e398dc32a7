#pragma once
// The extracted texts of a document's pages, kept for the document's life so that later searches
// skip the extraction. Shared between the UI thread and the workers.

#include <map>
#include <memory>
#include <mutex>

#include "pdf/api/pdf_page_text.h"

namespace vv {

class PageTextCache {
 public:
  // The text of a page (from 1), or null when it was not extracted yet. Any thread.
  std::shared_ptr<const PdfPageText> find(int pageNumber) const;
  // Any thread; a text already there stays.
  std::shared_ptr<const PdfPageText> insert(int pageNumber, PdfPageText text);

 private:
  mutable std::mutex mutex_;
  std::map<int, std::shared_ptr<const PdfPageText>> pages_;
};

}  // namespace vv
