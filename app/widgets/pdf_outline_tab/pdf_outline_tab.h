#pragma once
// The Table of Content tab of the PDF navigation popover. Before the book's outline arrives it
// says so, and a book without one says that; the outline tree itself is not shown yet.
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"

namespace vv {

class PdfOutlineTab : public Gtk::Box {
 public:
  PdfOutlineTab(PdfOutlineNotifier& outline, PdfViewerControllerHolding& holder);
  ~PdfOutlineTab() override;

  const Gtk::Label& message() const { return message_; }

 private:
  void rebuild();

  PdfOutlineNotifier& outline_;
  PdfViewerControllerHolding& holder_;
  Gtk::Label message_;
  sigc::connection connection_;
};

}  // namespace vv
