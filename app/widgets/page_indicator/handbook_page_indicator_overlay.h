#pragma once
// HandbookPageIndicatorOverlay: the page indicator when the page-number overlay setting is on,
// nothing when it is off; it follows the setting at once. UI thread only.

#include <gtkmm/bin.h>

#include <memory>

#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/widgets/page_indicator/pdf_page_indicator_overlay.h"

namespace vv {

class HandbookPageIndicatorOverlay : public Gtk::Bin {
 public:
  // None is owned; all must outlive the overlay.
  HandbookPageIndicatorOverlay(PdfNavigationSettingsController& settings,
                               PdfViewerController& controller, PageSettledNotifier& pageSettled);
  ~HandbookPageIndicatorOverlay() override;

  void setController(PdfViewerController& controller, PageSettledNotifier& pageSettled);
  // The indicator while the setting is on, else null.
  PdfPageIndicatorOverlay* indicator() const { return indicator_.get(); }

 private:
  void rebuild();

  PdfNavigationSettingsController& settings_;
  PdfViewerController* _controller;
  PageSettledNotifier* pageSettled_;
  sigc::connection settingsConnection_;
  std::unique_ptr<PdfPageIndicatorOverlay> indicator_;
};

}  // namespace vv
