#pragma once
// PdfPageIndicatorOverlay: the "12 / 240" label over the bottom right of the PDF page. It follows
// every change of the viewer and every settled page move, shows nothing while the viewer is not
// ready or has no current page, and lets pointer events through to the viewer.
//
// Put it in the page's Gtk::Overlay as an overlay child that fills the page
// (set_overlay_pass_through). UI thread only.

#include <gtkmm/drawingarea.h>
#include <pangomm/layout.h>

#include <optional>
#include <string>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"

namespace vv {

class PdfPageIndicatorOverlay : public Gtk::DrawingArea {
 public:
  // Neither is owned; both must outlive the overlay or be replaced first.
  PdfPageIndicatorOverlay(PdfViewerController& controller, PageSettledNotifier& pageSettled);
  ~PdfPageIndicatorOverlay() override;

  // Moves the listener to another controller and notifier.
  void setController(PdfViewerController& controller, PageSettledNotifier& pageSettled);
  // The text shown now, or none.
  const std::optional<std::string>& text() const { return _text; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void _handleControllerChanged();
  void listen();

  PdfViewerController* _controller;
  PageSettledNotifier* _pageSettled;
  sigc::connection _controllerConnection;
  sigc::connection _settledConnection;
  std::optional<std::string> _text;
};

}  // namespace vv
