#pragma once
// PdfPageIndicatorOverlay: the "12 / 240" label over the bottom right of the PDF page. It follows
// every change of the viewer and every settled page move, shows nothing while the viewer is not
// ready or has no current page, and lets pointer events through to the viewer.
//
// It has no window of its own, so it takes no input: put it in the page's Gtk::Overlay as an
// overlay child that fills the page, with set_overlay_pass_through, and every click, wheel turn
// and drag over the label reaches the viewer beneath. Screen readers read the label as its part.
// UI thread only.

#include <gtkmm/widget.h>
#include <pangomm/layout.h>

#include <optional>
#include <string>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"

namespace vv {

class PdfPageIndicatorOverlay : public Gtk::Widget {
 public:
  // Neither is owned; both must outlive the overlay or be replaced first.
  PdfPageIndicatorOverlay(PdfViewerController& controller, PageSettledNotifier& pageSettled);
  ~PdfPageIndicatorOverlay() override;

  // Moves the listener to another controller and notifier.
  void setController(PdfViewerController& controller, PageSettledNotifier& pageSettled);
  // The text shown now, or none.
  const std::optional<std::string>& text() const { return text_; }
  // Where the label is drawn, in the overlay's coordinates; none while nothing is shown.
  std::optional<Rect> labelRect();

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void _handleControllerChanged();
  void listen();
  void tellScreenReaders(const std::optional<Rect>& label);
  Glib::RefPtr<Pango::Layout> textLayout();

  PdfViewerController* _controller;
  PageSettledNotifier* pageSettled_;
  sigc::connection controllerConnection_;
  sigc::connection settledConnection_;
  std::optional<std::string> text_;
};

}  // namespace vv
