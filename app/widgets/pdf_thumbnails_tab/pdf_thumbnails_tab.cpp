/*
 * Fills the thumbnails tab with either a message or the content made by a builder, depending on
 * whether a document is open. The constructor and both notifiers, for the document and the page
 * distribution, lead to rebuild(), which discards the old content and builds it afresh. Taps come
 * back from the content through a callback and move the viewer to the page. The notifiers and the
 * controller holder are kept by reference and must outlive the tab.
 */
#include "app/widgets/pdf_thumbnails_tab/pdf_thumbnails_tab.h"

#include "app/controllers/pdf/pdf_image_cache_budget.h"
#include "app/navigation/pdf_zoom_preserving_navigation.h"

namespace vv {
namespace {

Gtk::Label* centredText(const char* text) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_valign(Gtk::ALIGN_CENTER);
  label->set_halign(Gtk::ALIGN_CENTER);
  return label;
}

}  // namespace

// Used when the tab is given no builder. It always returns a widget: a label for a missing or
// empty document, otherwise the list. The widget is managed, so the container it is packed into
// owns it.
Gtk::Widget* _defaultPdfThumbnailsDocumentBuilder(const PdfDocumentRef& document,
                                                  PdfPageDistribution distribution,
                                                  PdfThumbnailTap onTap) {
  // The reference is an open document: its page count is known without waiting.
  if (!document || document->pageCount() < 1) return centredText("This document has no pages.");
  return Gtk::make_managed<PdfThumbnailList>(document, distribution, std::move(onTap),
                                             pdfThumbnailImageCacheBytes,
                                             &sharedPdfImageCacheBudget());
}

PdfThumbnailsTab::PdfThumbnailsTab(PdfDocumentRefNotifier& documentRef,
                                   PdfViewerControllerHolding& holder,
                                   ValueNotifier<PdfPageDistribution>& pageDistribution,
                                   PdfThumbnailsDocumentBuilder builder)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      documentRef_(documentRef),
      holder_(holder),
      pageDistribution_(pageDistribution),
      builder_(builder ? std::move(builder) : _defaultPdfThumbnailsDocumentBuilder),
      message_("Thumbnails become available once the PDF loads.") {
  set_name("pdf-thumbnails-tab");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_valign(Gtk::ALIGN_CENTER);
  message_.set_halign(Gtk::ALIGN_CENTER);
  // Shown or not by the book alone, whatever shows the popover's body.
  message_.set_no_show_all(true);
  pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  documentConnection_ = documentRef_.addListener([this] { rebuild(); });
  distributionConnection_ = pageDistribution_.addListener([this] { rebuild(); });
  // The listeners serve later changes, so the present document is shown here.
  rebuild();
}

PdfThumbnailsTab::~PdfThumbnailsTab() {
  // The listeners capture this, and the notifiers may still fire after the tab is gone.
  documentConnection_.disconnect();
  distributionConnection_.disconnect();
}

void PdfThumbnailsTab::rebuild() {
  if (content_ != nullptr) {
    // Removing a managed child leaves it alive here; deleting it takes it out of the tab and
    // ends its renders in flight.
    delete content_;
    // The returns below can leave the tab without content, and a stale pointer would then be
    // deleted again at the next rebuild.
    content_ = nullptr;
  }
  const PdfDocumentRef& document = documentRef_.value();
  message_.set_visible(!document);
  if (!document) return;
  // The callback captures this, which holds because the content is a child of the tab and is
  // deleted before each rebuild.
  content_ = builder_(document, pageDistribution_.value(),
                      [this](int page) { _handleThumbnailTap(page); });
  if (content_ == nullptr) return;
  pack_start(*content_, Gtk::PACK_EXPAND_WIDGET);
  // Widgets marked no-show-all, such as spare tiles and free cards, stay hidden through this call.
  content_->show_all();
}

void PdfThumbnailsTab::_handleThumbnailTap(int page) {
  // Taps are dropped, not queued, until the viewer can navigate.
  if (!holder_.controller().isReady()) return;
  navigateToPdfPageKeepingZoom(holder_, page);
}

}  // namespace vv
