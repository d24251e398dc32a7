#pragma once
// The Search tab of the PDF navigation popover. Before the book's searcher exists it says so; the
// search field and the results are not shown yet. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/shortcuts/focus_request.h"

namespace vv {

class PdfSearchTab : public Gtk::Box {
 public:
  PdfSearchTab(PdfTextSearcherNotifier& textSearcher, FocusRequest& focusRequest);
  ~PdfSearchTab() override;

  const Gtk::Label& message() const { return message_; }

 private:
  void rebuild();

  PdfTextSearcherNotifier& textSearcher_;
  FocusRequest& focusRequest_;
  Gtk::Label message_;
  sigc::connection connection_;
};

}  // namespace vv
