#include "app/widgets/pdf_search_tab/pdf_search_tab.h"

namespace vv {

PdfSearchTab::PdfSearchTab(PdfTextSearcherNotifier& textSearcher, FocusRequest& focusRequest)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      textSearcher_(textSearcher),
      focusRequest_(focusRequest) {
  set_name("pdf-search-tab");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_valign(Gtk::ALIGN_CENTER);
  message_.set_halign(Gtk::ALIGN_CENTER);
  pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  connection_ = textSearcher_.addListener([this] { rebuild(); });
  rebuild();
}

PdfSearchTab::~PdfSearchTab() { connection_.disconnect(); }

void PdfSearchTab::rebuild() {
  message_.set_text(textSearcher_.value() ? "" : "Search becomes available once the PDF loads.");
  message_.set_visible(!message_.get_text().empty());
}

}  // namespace vv
