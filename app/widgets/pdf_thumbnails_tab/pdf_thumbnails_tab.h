#pragma once
// The Thumbnails tab of the PDF navigation popover: small renderings of every page, grouped as the
// viewer lays pages out, rebuilt whenever the book or the layout changes. A tap moves the viewer
// to the page keeping the zoom; the popover stays open. Before the book has loaded it says so.
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/models/pdf_page_distribution.h"
#include "app/widgets/pdf_thumbnails_tab/pdf_thumbnail_list.h"

namespace vv {

// Builds the tab's content for a loaded book: a managed widget, which the tab owns once shown.
using PdfThumbnailsDocumentBuilder = std::function<Gtk::Widget*(
    const PdfDocumentRef& document, PdfPageDistribution distribution, PdfThumbnailTap onTap)>;

// The thumbnail list, or the text for a book without pages. Thumbnails keep their images within
// their own limit inside the budget the viewers share.
Gtk::Widget* _defaultPdfThumbnailsDocumentBuilder(const PdfDocumentRef& document,
                                                  PdfPageDistribution distribution,
                                                  PdfThumbnailTap onTap);

class PdfThumbnailsTab : public Gtk::Box {
 public:
  PdfThumbnailsTab(PdfDocumentRefNotifier& documentRef, PdfViewerControllerHolding& holder,
                   ValueNotifier<PdfPageDistribution>& pageDistribution,
                   PdfThumbnailsDocumentBuilder builder = _defaultPdfThumbnailsDocumentBuilder);
  ~PdfThumbnailsTab() override;

  const Gtk::Label& message() const { return message_; }
  // What the builder made for the current book, or null while the text shows.
  Gtk::Widget* content() const { return content_; }

  // Moves the viewer to `page` (1-based) keeping the zoom, once it is ready; a tap while another
  // move is in flight is dropped.
  void _handleThumbnailTap(int page);

 private:
  void rebuild();

  PdfDocumentRefNotifier& documentRef_;
  PdfViewerControllerHolding& holder_;
  ValueNotifier<PdfPageDistribution>& pageDistribution_;
  PdfThumbnailsDocumentBuilder builder_;
  Gtk::Label message_;
  Gtk::Widget* content_ = nullptr;
  sigc::connection documentConnection_;
  sigc::connection distributionConnection_;
};

}  // namespace vv
