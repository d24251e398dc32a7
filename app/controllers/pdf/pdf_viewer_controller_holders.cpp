/*
 * Builds the process-wide book holders from an installed factory, in a fixed order: the factory is
 * stored first, and the first lookup then creates the holders for all listed book types together.
 */
#include "app/controllers/pdf/pdf_viewer_controller_holders.h"

#include <stdexcept>

namespace vv {
namespace {

PdfViewerControllerFactory& factory() {
  static PdfViewerControllerFactory* instance = new PdfViewerControllerFactory();
  return *instance;
}

}  // namespace

void setPdfViewerControllerFactory(PdfViewerControllerFactory newFactory) {
  factory() = std::move(newFactory);
}

const std::map<PdfDocumentType, SharedPdfViewerControllerHolder*>&
sharedPdfViewerControllerHolders() {
  // The map is a static built by its initialiser, so a throw for an absent factory leaves it
  // unbuilt and the next call tries again.
  static const auto* holders = [] {
    if (!factory()) throw std::logic_error("No PDF viewer controller factory is installed.");
    auto* map = new std::map<PdfDocumentType, SharedPdfViewerControllerHolder*>();
    for (auto type : kPdfDocumentTypes) {
      (*map)[type] = new SharedPdfViewerControllerHolder(factory()(type));
    }
    return map;
  }();
  return *holders;
}

SharedPdfViewerControllerHolder& pdfViewerControllerHolderFor(PdfDocumentType type) {
  return *sharedPdfViewerControllerHolders().at(type);
}

SharedPdfViewerControllerHolder* pdfViewerControllerHolderIfAvailable(PdfDocumentType type) {
  // Tested first because the lookup below would throw without a factory.
  if (!factory()) return nullptr;
  return &pdfViewerControllerHolderFor(type);
}

SharedPdfViewerControllerHolder& handbookPdfViewerControllerHolder() {
  return pdfViewerControllerHolderFor(PdfDocumentType::handbook);
}

SharedPdfViewerControllerHolder& userManualPdfViewerControllerHolder() {
  return pdfViewerControllerHolderFor(PdfDocumentType::userManual);
}

}  // namespace vv
