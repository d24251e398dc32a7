#pragma once
// The Thumbnails tab of the PDF navigation popover. Before the book has loaded it says so; the
// thumbnails themselves are not shown yet. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/models/pdf_page_distribution.h"

namespace vv {

class PdfThumbnailsTab : public Gtk::Box {
 public:
  PdfThumbnailsTab(PdfDocumentRefNotifier& documentRef, PdfViewerControllerHolding& holder,
                   ValueNotifier<PdfPageDistribution>& pageDistribution);
  ~PdfThumbnailsTab() override;

  const Gtk::Label& message() const { return message_; }

 private:
  void rebuild();

  PdfDocumentRefNotifier& documentRef_;
  PdfViewerControllerHolding& holder_;
  ValueNotifier<PdfPageDistribution>& pageDistribution_;
  Gtk::Label message_;
  sigc::connection connection_;
};

}  // namespace vv
