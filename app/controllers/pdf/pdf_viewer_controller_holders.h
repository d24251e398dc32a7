#pragma once
// The process-wide holders: one per book, created on first use, never destroyed.
//
// Holders are GTK-free, but the controllers they own are made by the viewer component: start-up
// installs the factory before anything asks for a holder.

#include <functional>
#include <map>
#include <memory>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/models/pdf_document_type.h"

namespace vv {

using PdfViewerControllerFactory =
    std::function<std::unique_ptr<PdfViewerController>(PdfDocumentType)>;

// Must be called before the first holder is created; later calls change nothing for holders that
// already exist.
void setPdfViewerControllerFactory(PdfViewerControllerFactory factory);

// All holders, by book. Throws std::logic_error when no factory was installed.
const std::map<PdfDocumentType, SharedPdfViewerControllerHolder*>&
sharedPdfViewerControllerHolders();
SharedPdfViewerControllerHolder& pdfViewerControllerHolderFor(PdfDocumentType type);
// The book's holder, or none while no factory is installed (views built without a viewer).
SharedPdfViewerControllerHolder* pdfViewerControllerHolderIfAvailable(PdfDocumentType type);
SharedPdfViewerControllerHolder& handbookPdfViewerControllerHolder();
SharedPdfViewerControllerHolder& userManualPdfViewerControllerHolder();

struct HandbookPdfViewerControllerHolder {
  static SharedPdfViewerControllerHolder& instance() { return handbookPdfViewerControllerHolder(); }
  static NavigationInFlightNotifier& navigationInFlightChanged() {
    return instance().navigationInFlightChanged();
  }
};

struct UserManualPdfViewerControllerHolder {
  static SharedPdfViewerControllerHolder& instance() {
    return userManualPdfViewerControllerHolder();
  }
  static NavigationInFlightNotifier& navigationInFlightChanged() {
    return instance().navigationInFlightChanged();
  }
};

}  // namespace vv
