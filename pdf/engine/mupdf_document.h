#pragma once
// PdfDocument over a MuPDF document: blocking reads go straight to the document core, the
// asynchronous ones become jobs on the engine's worker pool. Jobs keep the core alive, so the
// document may be released while they run.

#include <memory>

#include "pdf/api/pdf_document.h"
#include "pdf/engine/document_core.h"
#include "pdf/engine/job_pool.h"

namespace vv::mupdf {

class MupdfDocument : public PdfDocument {
 public:
  // `pool` must outlive every request made through this document.
  MupdfDocument(std::shared_ptr<DocumentCore> core, JobPool& pool)
      : core_(std::move(core)), pool_(pool) {}

  const std::string& path() const override { return core_->path(); }
  int pageCount() const override { return core_->pageCount(); }
  const std::vector<Size>& pageSizes() const override { return core_->pageSizes(); }

  PdfJobHandle renderRegion(const PdfRenderRequest& request, PdfPriority priority,
                            PdfRenderCallback callback) override;

  std::vector<PdfLink> links(int pageIndex) override { return core_->links(pageIndex); }
  std::vector<PdfOutlineNode> outline() override { return core_->outline(); }
  PdfPageText pageText(int pageIndex) override { return core_->pageText(pageIndex); }
  std::optional<PdfDestination> namedDestination(const std::string& name) override {
    return core_->namedDestination(name);
  }

  PdfJobHandle loadLinks(int pageIndex, PdfPriority priority,
                         std::function<void(PdfResult<std::vector<PdfLink>>)> callback) override;
  PdfJobHandle loadOutline(
      std::function<void(PdfResult<std::vector<PdfOutlineNode>>)> callback) override;
  PdfJobHandle loadPageText(int pageIndex, PdfPriority priority,
                            std::function<void(PdfResult<PdfPageText>)> callback) override;

 private:
  std::shared_ptr<DocumentCore> core_;
  JobPool& pool_;
};

}  // namespace vv::mupdf
