#pragma once
// The links and texts of the document's pages, loaded on the engine's workers when first asked
// for and kept (links for every page asked, texts for the last few pages). A failed load counts as
// a page without links or text and is not retried. UI thread only.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "pdf/api/pdf_document.h"
#include "pdf/viewer/render/ui_dispatcher.h"

namespace vv {

class PageResources {
 public:
  // `changed` runs on the UI thread after a page's links or text arrived.
  PageResources(UiDispatcher::Post post, std::function<void()> changed);
  ~PageResources();
  PageResources(const PageResources&) = delete;
  PageResources& operator=(const PageResources&) = delete;

  void setDocument(std::shared_ptr<PdfDocument> document);

  // The links of a page (from 0), or null while they load (the load starts now).
  const std::vector<PdfLink>* links(int page);
  // The text of a page, or null while it loads (the load starts now).
  const PdfPageText* text(int page);
  // The text when already loaded; starts nothing.
  const PdfPageText* loadedText(int page) const;

  static constexpr size_t kKeptTexts = 8;

 private:
  void reset();
  void forgetOldJobs();

  UiDispatcher::Post post_;
  std::function<void()> changed_;
  std::shared_ptr<PdfDocument> document_;
  std::map<int, std::vector<PdfLink>> links_;
  std::set<int> loadingLinks_;
  std::list<std::pair<int, PdfPageText>> texts_;  // most recent first
  std::set<int> loadingTexts_;
  std::vector<PdfJobHandle> jobs_;
  std::shared_ptr<uint64_t> generation_ = std::make_shared<uint64_t>(0);
};

}  // namespace vv
