#pragma once
// A PDF document without pages, which renders and reads nothing: for views and logic that must
// cope with a book that has no pages.

#include <string>
#include <vector>

#include "pdf/api/pdf_document.h"

namespace vv::test {

class EmptyPdfDocument : public PdfDocument {
 public:
  const std::string& path() const override { return path_; }
  int pageCount() const override { return 0; }
  const std::vector<Size>& pageSizes() const override { return sizes_; }
  PdfJobHandle renderRegion(const PdfRenderRequest&, PdfPriority, PdfRenderCallback) override {
    return {};
  }
  std::vector<PdfLink> links(int) override { return {}; }
  std::vector<PdfOutlineNode> outline() override { return {}; }
  PdfPageText pageText(int) override { return {}; }
  std::optional<PdfDestination> namedDestination(const std::string&) override { return {}; }
  PdfJobHandle loadLinks(int, PdfPriority,
                         std::function<void(PdfResult<std::vector<PdfLink>>)>) override {
    return {};
  }
  PdfJobHandle loadOutline(std::function<void(PdfResult<std::vector<PdfOutlineNode>>)>) override {
    return {};
  }
  PdfJobHandle loadPageText(int, PdfPriority, std::function<void(PdfResult<PdfPageText>)>) override {
    return {};
  }

 private:
  std::string path_ = "/none.pdf";
  std::vector<Size> sizes_;
};

}  // namespace vv::test
