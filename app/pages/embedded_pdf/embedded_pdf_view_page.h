#pragma once
// EmbeddedPdfViewPage: one cached PDF book inside the resources hub. It paints the page surface,
// hosts the viewer part (by default EmbeddedPdfViewerPart), re-fits the zoom after the user
// switches the page layout, and pauses the book's text search while the page is hidden. The
// controller, searcher, outline and document reference belong to the holder and outlive the
// page.
//
//   auto* page = Gtk::make_managed<EmbeddedPdfViewPage>(cachedPath, PdfDocumentConfig::handbook(),
//                                                       handbookPdfViewerControllerHolder(), context);
//
// UI thread only.

#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>
#include <string>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/pages/embedded_pdf/embedded_pdf_view_page_context.h"
#include "app/services/pdf_download/pdf_document_config.h"

namespace vv {

class EmbeddedPdfViewPage : public Gtk::EventBox {
 public:
  // Builds the viewer part (a managed widget).
  using ViewerBuilder = std::function<Gtk::Widget*(
      const EmbeddedPdfViewPageContext& context, const std::string& filePath,
      const PdfDocumentConfig& config, PdfViewerControllerHolding& holder)>;
  static Gtk::Widget* _defaultPdfViewerBuilder(const EmbeddedPdfViewPageContext& context,
                                               const std::string& filePath,
                                               const PdfDocumentConfig& config,
                                               PdfViewerControllerHolding& holder);

  // `holder` is not owned; holders live for the whole run.
  EmbeddedPdfViewPage(std::string filePath, PdfDocumentConfig documentConfig,
                      PdfViewerControllerHolding& holder, EmbeddedPdfViewPageContext context = {},
                      ViewerBuilder viewerBuilder = _defaultPdfViewerBuilder);
  ~EmbeddedPdfViewPage() override;

  // The hub shows another book or file in this page.
  void replaceDescription(std::string filePath, PdfDocumentConfig documentConfig,
                          PdfViewerControllerHolding& holder);

  const std::string& filePath() const { return filePath_; }
  const PdfDocumentConfig& documentConfig() const { return documentConfig_; }
  PdfViewerControllerHolding& holder() const { return *holder_; }
  Gtk::Widget* viewerPart() const { return viewerPart_; }
  // The last visibility read from the scope.
  bool isVisible() const { return isVisible_; }

 private:
  void buildViewerPart();
  void listenToDistribution();
  void listenToSearcher();
  void handleVisibilityChanged();
  void _handlePageDistributionChanged();
  void _applySearcherActivity();

  std::string filePath_;
  PdfDocumentConfig documentConfig_;
  PdfViewerControllerHolding* holder_;
  EmbeddedPdfViewPageContext context_;
  ViewerBuilder viewerBuilder_;
  Gtk::Widget* viewerPart_ = nullptr;
  bool isVisible_ = true;

  sigc::connection distributionConnection_;
  sigc::connection searcherConnection_;
  sigc::connection visibilityConnection_;
  sigc::connection activityIdle_;
  guint fitTick_ = 0;
};

}  // namespace vv
