#pragma once
// The default viewer part of the PDF page: the viewer configured for the book, rebuilt with the
// book's page layout whenever it changes and active only while the page is visible, with the
// page indicator and a transient-message label stacked over it. A relative file path gets the
// error banner instead (and an error report). UI thread only.

#include <gtkmm/overlay.h>

#include <memory>
#include <string>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/pages/embedded_pdf/embedded_pdf_view_page_context.h"
#include "app/pages/embedded_pdf/pdf_transient_message.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "pdf/viewer/pdf_viewer.h"

namespace vv {

class HandbookPageIndicatorOverlay;
class PdfErrorBanner;

inline constexpr const char* kPdfLinkFailedMessage = "Unable to open the link on this device.";
inline constexpr std::chrono::milliseconds kPdfLinkFailedMessageDuration{4000};

class EmbeddedPdfViewerPart : public Gtk::Overlay {
 public:
  // `holder` is not owned; holders live for the whole run.
  EmbeddedPdfViewerPart(const EmbeddedPdfViewPageContext& context, std::string filePath,
                        PdfDocumentConfig config, PdfViewerControllerHolding& holder);
  ~EmbeddedPdfViewerPart() override;

  // Null when the path was refused.
  PdfViewer* viewer() const { return viewer_.get(); }
  PdfErrorBanner* errorBanner() const { return errorBanner_.get(); }
  HandbookPageIndicatorOverlay* pageIndicator() const { return indicator_.get(); }
  PdfTransientMessage& transientMessage() { return message_; }

 private:
  PdfViewerParams currentParams();
  void rebuildViewer();
  void followSearcher();
  void linkTapped(const PdfLink& link);

  EmbeddedPdfViewPageContext context_;
  std::string filePath_;
  PdfDocumentConfig config_;
  PdfViewerControllerHolding& holder_;
  bool isVisible_ = true;

  std::unique_ptr<PdfViewer> viewer_;
  std::unique_ptr<PdfErrorBanner> errorBanner_;
  std::unique_ptr<HandbookPageIndicatorOverlay> indicator_;
  PdfTransientMessage message_;

  sigc::connection distributionConnection_;
  sigc::connection visibilityConnection_;
  sigc::connection themeConnection_;
  sigc::connection searcherConnection_;
  sigc::connection matchesConnection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
