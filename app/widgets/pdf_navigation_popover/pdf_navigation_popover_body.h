#pragma once
// The content of the PDF navigation popover: the Search, Table of Content and Thumbnails tabs over
// the bottom bar. While it is open the tab, layout, zoom and paging actions answer here, and the
// navigation shortcut closes it. Everything it shows comes from the shell's inputs. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <functional>
#include <memory>

#include "app/controllers/pdf/pdf_navigation_tab_id.h"
#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/shortcuts/focus_request.h"
#include "app/widgets/navigation_popover/navigation_popover_scaffold.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_bottom_bar.h"

namespace vv {

struct PdfNavigationPopoverBodyInputs {
  PdfNavigationTabId initialTab = PdfNavigationTabId::tableOfContent;
  PdfPageDistribution initialDistribution = PdfPageDistribution::verticalSingle;
  std::function<void(PdfNavigationTabId)> onTabChanged;
  std::function<void(PdfPageDistribution)> onDistributionChanged;
  PdfNavigationHandler onZoomIn, onZoomOut;
  PdfNavigationHandler onFirstPage, onLastPage, onPreviousPage, onNextPage;
  std::function<void()> notifyPageSettled;
  // The book's holder (its controller, page-settled, searcher, document and outline notifiers)
  // and its session's layout notifier; both outlive the body.
  PdfViewerControllerHolding* holder = nullptr;
  ValueNotifier<PdfPageDistribution>* pageDistribution = nullptr;
  const KeyboardShortcutsController* shortcuts = nullptr;
  // Opens the zoom popover (see PdfNavigationBottomBarInputs).
  decltype(PdfNavigationBottomBarInputs::openZoomPopover) openZoomPopover;
};

// The search tab's icon: with a searcher that has a pattern and matches, a badge with their count.
class SearchTabIconBadge : public Gtk::Overlay {
 public:
  explicit SearchTabIconBadge(PdfTextSearcherNotifier& textSearcher);
  ~SearchTabIconBadge() override;

  bool badgeShown() const { return badge_.get_visible(); }
  std::string badgeText() const { return badge_.get_text(); }
  std::string semanticLabel() const { return semanticLabel_; }
  const Gtk::Label& badge() const { return badge_; }
  const MaterialIcon& icon() const { return icon_; }

  // How far the badge lies over the icon; the rest of it reaches past the icon's end.
  static constexpr int kBadgeOverlap = 10;

 private:
  void listenToSearcher();
  void refresh();

  PdfTextSearcherNotifier& textSearcher_;
  MaterialIcon icon_;
  Gtk::Label badge_;
  std::string semanticLabel_ = "Search";
  sigc::connection notifierConnection_;
  sigc::connection searcherConnection_;
};

class PdfNavigationPopoverBody : public Gtk::Box {
 public:
  explicit PdfNavigationPopoverBody(PdfNavigationPopoverBodyInputs inputs);
  ~PdfNavigationPopoverBody() override;

  NavigationPopoverScaffold& scaffold() { return *scaffold_; }
  PdfNavigationBottomBar& bottomBar() { return *bottomBar_; }
  FocusRequest& searchFocusRequest() { return focusRequest_; }
  PdfNavigationTabId selectedTab() const;
  SearchTabIconBadge& searchIcon() { return *searchIcon_; }

 private:
  void showTab(PdfNavigationTabId tab);
  void close();

  PdfNavigationPopoverBodyInputs inputs_;
  FocusRequest focusRequest_;
  PdfNavigationBottomBar* bottomBar_ = nullptr;
  NavigationPopoverScaffold* scaffold_ = nullptr;
  SearchTabIconBadge* searchIcon_ = nullptr;
  std::unique_ptr<AppActionHandlers> tabActions_;
};

}  // namespace vv
