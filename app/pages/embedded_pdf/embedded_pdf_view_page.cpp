/*
 * Hosts one replaceable viewer part and keeps the search activity and zoom fit in line with
 * outside changes. Three subscriptions feed it: the layout notifier of the document type, the
 * holder's searcher and the visibility scope. Their handlers mostly defer the work to an idle or
 * frame callback, and a pending one is replaced or reused, so bursts of changes cause one run.
 * Replacing the description renews just the subscriptions whose source changed.
 */
#include "app/pages/embedded_pdf/embedded_pdf_view_page.h"

#include <glibmm/main.h>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/navigation/pdf_zoom.h"
#include "app/pages/embedded_pdf/embedded_pdf_viewer_part.h"
#include "app/pages/embedded_pdf/pdf_file_paths.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "app/theme/css/css_classes.h"

namespace vv {

Gtk::Widget* EmbeddedPdfViewPage::_defaultPdfViewerBuilder(const EmbeddedPdfViewPageContext& context,
                                                           const std::string& filePath,
                                                           const PdfDocumentConfig& config,
                                                           PdfViewerControllerHolding& holder) {
  return Gtk::make_managed<EmbeddedPdfViewerPart>(context, filePath, config, holder);
}

EmbeddedPdfViewPage::EmbeddedPdfViewPage(std::string filePath, PdfDocumentConfig documentConfig,
                                         PdfViewerControllerHolding& holder,
                                         EmbeddedPdfViewPageContext context,
                                         ViewerBuilder viewerBuilder)
    : filePath_(std::move(filePath)),
      documentConfig_(std::move(documentConfig)),
      holder_(&holder),
      context_(std::move(context)),
      viewerBuilder_(viewerBuilder ? std::move(viewerBuilder) : _defaultPdfViewerBuilder) {
  get_style_context()->add_class(css::kPage);
  if (isAbsolutePdfFilePath(filePath_)) {
    logPdfDownloadEvent("Opening " + documentConfig_.pdfFileName + " from " +
                        pdfFileDirectory(filePath_));
  }
  // The call returns the visibility at this moment and connects the handler for later changes, so
  // the first viewer part is built after the state is known.
  isVisible_ = PdfViewerVisibilityScope::isVisibleOf(
      context_.visibility, [this] { handleVisibilityChanged(); }, &visibilityConnection_);
  listenToDistribution();
  listenToSearcher();
  buildViewerPart();
}

// The slots and the tick callback capture `this`, so each has to be removed before the members go.
EmbeddedPdfViewPage::~EmbeddedPdfViewPage() {
  distributionConnection_.disconnect();
  searcherConnection_.disconnect();
  visibilityConnection_.disconnect();
  activityIdle_.disconnect();
  if (fitTick_) remove_tick_callback(fitTick_);
}

void EmbeddedPdfViewPage::buildViewerPart() {
  // An event box holds a single child, so the old part has to leave before the new one is added.
  // This also ends the old part's use of its holder before the new part is built.
  if (viewerPart_) {
    // Destroying a managed child removes and deletes it.
    gtk_widget_destroy(GTK_WIDGET(viewerPart_->gobj()));
    viewerPart_ = nullptr;
  }
  viewerPart_ = viewerBuilder_(context_, filePath_, documentConfig_, *holder_);
  // A builder may return null; the page then stays empty until the next rebuild.
  if (!viewerPart_) return;
  add(*viewerPart_);
  viewerPart_->show();
}

void EmbeddedPdfViewPage::listenToDistribution() {
  distributionConnection_.disconnect();
  distributionConnection_ = PdfNavigationSessionState::of(documentConfig_.type)
                                .pageDistributionNotifier()
                                .addListener([this] { _handlePageDistributionChanged(); });
}

void EmbeddedPdfViewPage::listenToSearcher() {
  searcherConnection_.disconnect();
  searcherConnection_ =
      holder_->textSearcherListenable().addListener([this] { _applySearcherActivity(); });
}

void EmbeddedPdfViewPage::replaceDescription(std::string filePath, PdfDocumentConfig documentConfig,
                                             PdfViewerControllerHolding& holder) {
  // The comparisons come before the moves below, which overwrite the old values they need.
  const bool typeChanged = documentConfig.type != documentConfig_.type;
  const bool holderChanged = &holder != holder_;
  const bool fileChanged = filePath != filePath_;
  filePath_ = std::move(filePath);
  documentConfig_ = std::move(documentConfig);
  holder_ = &holder;
  if (typeChanged) listenToDistribution();
  if (holderChanged) {
    listenToSearcher();
    activityIdle_.disconnect();
    activityIdle_ = Glib::signal_idle().connect([this] {
      _applySearcherActivity();
      return false;
    });
  }
  // A configuration that differs in other fields but keeps its type, with the same holder and
  // file, is stored without a rebuild.
  if (typeChanged || holderChanged || fileChanged) buildViewerPart();
}

void EmbeddedPdfViewPage::handleVisibilityChanged() {
  const bool visible = PdfViewerVisibilityScope::isVisibleNowOf(context_.visibility);
  // A notification that leaves the visibility as it was must not schedule any work.
  if (visible == isVisible_) return;
  isVisible_ = visible;
  // After the current frame.
  activityIdle_.disconnect();
  activityIdle_ = Glib::signal_idle().connect([this] {
    _applySearcherActivity();
    return false;
  });
}

void EmbeddedPdfViewPage::_applySearcherActivity() {
  // The holder may have no searcher yet. The searcher subscription runs this again when that
  // changes, so a late searcher still gets the current visibility.
  if (auto searcher = holder_->textSearcher()) searcher->setActive(isVisible_);
}

void EmbeddedPdfViewPage::_handlePageDistributionChanged() {
  // A fit is already pending and will read the controller when it runs, so a second change needs
  // no callback of its own.
  if (fitTick_) return;
  // After the next frame, when the viewer shows the new layout.
  fitTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // Returning false removes the callback, so its id is cleared here; otherwise the destructor
    // would remove an id that no longer exists.
    fitTick_ = 0;
    fitPdfToCurrentDistribution(holder_->controller());
    return false;
  });
  queue_draw();
}

}  // namespace vv
