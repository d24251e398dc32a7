#pragma once
// The PDF navigation popover's bottom bar: the page-layout switch, Zoom In and Zoom Out (a long
// press or right click opens the zoom popover), and First, Previous, the page-number field, Next
// and Last. Paging goes through the holder's serialised navigation; while a move is in flight the
// paging buttons and the field are disabled and the paging shortcuts have no handler here.
// The rules are in page_number_field_rules.h. UI thread only.

#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/models/pdf_page_distribution.h"
#include "app/toolkit/accessible_traits.h"
#include "app/widgets/navigation_popover/navigation_popover_scaffold.h"
#include "app/widgets/pdf_navigation_popover/page_number_field_rules.h"
#include "app/widgets/typing_panel/typing_panel_field.h"

namespace vv {

using PdfNavigationHandler = std::function<Future<Unit>()>;

struct PdfNavigationBottomBarInputs {
  PdfPageDistribution initialDistribution = PdfPageDistribution::verticalSingle;
  PdfViewerControllerHolding* holder = nullptr;  // required; outlives the bar
  std::function<void(PdfPageDistribution)> onDistributionChanged;
  PdfNavigationHandler onZoomIn, onZoomOut;
  PdfNavigationHandler onFirstPage, onLastPage, onPreviousPage, onNextPage;
  std::function<void()> notifyPageSettled;
  const KeyboardShortcutsController* shortcuts = nullptr;
  // Opens the zoom popover at the button for the viewer and the bar's layout notifier; none: the
  // zoom buttons have no secondary action.
  std::function<void(Gtk::Widget& anchor, PdfViewerController& controller,
                     ValueNotifier<PdfPageDistribution>& distribution)>
      openZoomPopover;
};

class PdfNavigationBottomBar : public NavigationPopoverBottomBar {
 public:
  explicit PdfNavigationBottomBar(PdfNavigationBottomBarInputs inputs);
  ~PdfNavigationBottomBar() override;

  // What the bar reads of the viewer and the holder now.
  PdfPagingState pagingState() const;
  PdfPageDistribution distribution() const { return _distributionNotifier->value(); }

  Gtk::Button& layoutButton(PdfPageDistribution distribution);
  NavigationPopoverActionButton& zoomInButton() { return *zoomIn_; }
  NavigationPopoverActionButton& zoomOutButton() { return *zoomOut_; }
  NavigationPopoverActionButton& pagingButton(PdfPagingButton button);
  Gtk::Entry& pageField() { return pageField_; }

  void _handleDistributionChanged(PdfPageDistribution distribution);

 private:
  void _handleControllerChanged();
  void _syncPageFieldFromController();
  void _setPageFieldText(const std::string& text);
  void _handlePageFieldSubmitted();
  void _serialized(const PdfNavigationHandler& handler);
  void refresh();
  AppActionHandlerMap _actions();

  PdfNavigationBottomBarInputs inputs_;
  PdfViewerController& controller_;
  std::unique_ptr<ValueNotifier<PdfPageDistribution>> _distributionNotifier;
  std::vector<std::pair<PdfPageDistribution, SegmentButton*>> layoutButtons_;
  std::vector<std::unique_ptr<AutoDismissTooltip>> layoutTips_;
  NavigationPopoverActionButton* zoomIn_ = nullptr;
  NavigationPopoverActionButton* zoomOut_ = nullptr;
  std::vector<std::pair<PdfPagingButton, NavigationPopoverActionButton*>> pagingButtons_;
  Gtk::Entry pageField_;
  std::unique_ptr<TypingPanelField> pageFieldPanel_;
  std::unique_ptr<AutoDismissTooltip> pageFieldTip_;
  std::vector<sigc::connection> connections_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
