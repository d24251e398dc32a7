/*
 * Assembles the popover's content as a scaffold of tabs that also takes the bottom bar, and wires
 * it to the callbacks and notifiers in the inputs. The search tab and its icon watch the same
 * searcher notifier, so the badge count follows the search without passing through the body. A tab
 * change is reported to onTabChanged from two places: the scaffold's callback and showTab, which
 * the keyboard actions use. Tab ids and scaffold indices are converted by position in
 * kPdfNavigationTabIds, so the tabs have to be built in that order.
 */
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover_body.h"

#include <algorithm>

#include "app/theme/css/css_classes.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/pdf_outline_tab/pdf_outline_tab.h"
#include "app/widgets/pdf_search_tab/pdf_search_tab.h"
#include "app/widgets/pdf_thumbnails_tab/pdf_thumbnails_tab.h"

namespace vv {
namespace {

// The position in the id array doubles as the scaffold's tab index. An id absent from the array
// would give the array's size, one past the last tab.
int indexOf(PdfNavigationTabId tab) {
  const auto it = std::find(kPdfNavigationTabIds.begin(), kPdfNavigationTabIds.end(), tab);
  return static_cast<int>(it - kPdfNavigationTabIds.begin());
}

// A tab's icon with its label as the accessible name; mirrored icons flip in right-to-left text.
MaterialIcon* tabIcon(const char* name, const char* label, bool mirrored) {
  auto* icon = Gtk::make_managed<MaterialIcon>(name);
  icon->setMirroredInRtl(mirrored);
  icon->get_accessible()->set_name(label);
  return icon;
}

}  // namespace

// ---- SearchTabIconBadge ----------------------------------------------------------------------

SearchTabIconBadge::SearchTabIconBadge(PdfTextSearcherNotifier& textSearcher)
    : textSearcher_(textSearcher), icon_("search") {
  add(icon_);
  badge_.get_style_context()->add_class(css::kBadge);
  badge_.set_halign(Gtk::ALIGN_END);
  badge_.set_valign(Gtk::ALIGN_START);
  // Keeps a show_all on a parent from revealing the badge while refresh has it hidden.
  badge_.set_no_show_all(true);
  add_overlay(badge_);
  // Lets pointer events on the badge reach what lies beneath it.
  set_overlay_pass_through(badge_, true);
  icon_.show();
  notifierConnection_ = textSearcher_.addListener([this] { listenToSearcher(); });
  // Takes up a searcher that is already there and sets the first badge and label.
  listenToSearcher();
}

// Both listeners capture this, and the notifier is only referenced, so they must be cut before the
// badge goes.
SearchTabIconBadge::~SearchTabIconBadge() {
  notifierConnection_.disconnect();
  searcherConnection_.disconnect();
}

// Runs at the start and whenever the notifier changes. The old searcher is dropped first, so it
// can no longer trigger a refresh. With no searcher the refresh still runs and clears the badge.
void SearchTabIconBadge::listenToSearcher() {
  searcherConnection_.disconnect();
  if (const auto& searcher = textSearcher_.value()) {
    searcherConnection_ = searcher->addListener([this] { refresh(); });
  }
  refresh();
}

void SearchTabIconBadge::refresh() {
  const auto& searcher = textSearcher_.value();
  const bool hasPattern = searcher && searcher->pattern().has_value();
  const size_t count = searcher ? searcher->matches().size() : 0;
  // A cleared pattern hides the badge even while old matches remain.
  const bool shown = hasPattern && count > 0;
  badge_.set_text(std::to_string(count));
  badge_.set_visible(shown);
  // A long count reaches past the icon: the overlay grows on both sides so the icon stays centred
  // and no digit is cut off.
  int minimum = 0, natural = 0;
  // Measured after the text is set, so the width belongs to the new count. A natural width of 26
  // gives margins of 16, while 8 gives none. A hidden badge leaves natural at 0, which removes
  // earlier margins.
  if (shown) badge_.get_preferred_width(minimum, natural);
  const int overhang = std::max(0, natural - kBadgeOverlap);
  icon_.set_margin_start(overhang);
  icon_.set_margin_end(overhang);
  // Depends on the pattern alone: a search without matches reads "Search, 0 results" although no
  // badge is shown.
  semanticLabel_ = hasPattern ? "Search, " + std::to_string(count) + " results" : "Search";
  icon_.get_accessible()->set_name(semanticLabel_);
  get_accessible()->set_name(semanticLabel_);
}

// ---- PdfNavigationPopoverBody ----------------------------------------------------------------

PdfNavigationPopoverBody::PdfNavigationPopoverBody(PdfNavigationPopoverBodyInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), inputs_(std::move(inputs)) {
  set_name("pdf-navigation-popover-body");
  // The holder must be set, as must pageDistribution, which is dereferenced for the thumbnails
  // tab.
  PdfViewerControllerHolding& holder = *inputs_.holder;

  PdfNavigationBottomBarInputs bar;
  bar.initialDistribution = inputs_.initialDistribution;
  bar.holder = &holder;
  bar.onDistributionChanged = inputs_.onDistributionChanged;
  bar.onZoomIn = inputs_.onZoomIn;
  bar.onZoomOut = inputs_.onZoomOut;
  bar.onFirstPage = inputs_.onFirstPage;
  bar.onLastPage = inputs_.onLastPage;
  bar.onPreviousPage = inputs_.onPreviousPage;
  bar.onNextPage = inputs_.onNextPage;
  bar.notifyPageSettled = inputs_.notifyPageSettled;
  bar.shortcuts = inputs_.shortcuts;
  bar.openZoomPopover = inputs_.openZoomPopover;
  bottomBar_ = Gtk::make_managed<PdfNavigationBottomBar>(std::move(bar));

  searchIcon_ = Gtk::make_managed<SearchTabIconBadge>(holder.textSearcherListenable());
  std::vector<NavigationPopoverTab> tabs;
  for (PdfNavigationTabId id : kPdfNavigationTabIds) {
    NavigationPopoverTab tab;
    tab.label = std::string(pdfNavigationTabIdLabel(id));
    switch (id) {
      case PdfNavigationTabId::search:
        tab.icon = searchIcon_;
        // Shares focusRequest_ with the search tab, so the pdfSearchField action below can ask for
        // focus without knowing the field.
        tab.body = Gtk::make_managed<PdfSearchTab>(holder.textSearcherListenable(), focusRequest_);
        break;
      case PdfNavigationTabId::tableOfContent:
        tab.icon = tabIcon("toc", "Table of Content", true);
        tab.body = Gtk::make_managed<PdfOutlineTab>(holder.outline(), holder);
        break;
      case PdfNavigationTabId::thumbnails:
        tab.icon = tabIcon("grid_view", "Thumbnails", true);
        tab.body = Gtk::make_managed<PdfThumbnailsTab>(holder.documentRef(), holder,
                                                       *inputs_.pageDistribution);
        break;
    }
    tabs.push_back(tab);
  }
  scaffold_ = Gtk::make_managed<NavigationPopoverScaffold>(
      std::move(tabs), *bottomBar_, indexOf(inputs_.initialTab), [this](int index) {
        // An index outside the array, such as -1, is ignored rather than used for the lookup.
        if (index >= 0 && index < static_cast<int>(kPdfNavigationTabIds.size()) &&
            inputs_.onTabChanged) {
          inputs_.onTabChanged(kPdfNavigationTabIds[index]);
        }
      });
  pack_start(*scaffold_, Gtk::PACK_EXPAND_WIDGET);
  scaffold_->show();

  AppActionHandlerMap actions;
  actions[AppAction::pdfNavigation] = [this] { close(); };
  actions[AppAction::pdfSearchTab] = [this] { showTab(PdfNavigationTabId::search); };
  actions[AppAction::pdfTableOfContentTab] = [this] {
    showTab(PdfNavigationTabId::tableOfContent);
  };
  actions[AppAction::pdfThumbnailsTab] = [this] { showTab(PdfNavigationTabId::thumbnails); };
  // The search tab is selected before focus is requested, so the request concerns a tab that is
  // already being shown.
  actions[AppAction::pdfSearchField] = [this] {
    showTab(PdfNavigationTabId::search);
    focusRequest_.request();
  };
  // Registered last, because the handlers use scaffold_.
  tabActions_ = std::make_unique<AppActionHandlers>(*this, std::move(actions));
}

PdfNavigationPopoverBody::~PdfNavigationPopoverBody() = default;

// The clamp keeps the lookup inside the array: an index of -1 reads the first id.
PdfNavigationTabId PdfNavigationPopoverBody::selectedTab() const {
  return kPdfNavigationTabIds[std::clamp(scaffold_->selectedIndex(), 0,
                                         static_cast<int>(kPdfNavigationTabIds.size()) - 1)];
}

// Notifies the caller even when the tab is already selected.
void PdfNavigationPopoverBody::showTab(PdfNavigationTabId tab) {
  scaffold_->animateTo(indexOf(tab));
  if (inputs_.onTabChanged) inputs_.onTabChanged(tab);
}

// The body keeps no handle to its route; the overlay finds it from this widget.
void PdfNavigationPopoverBody::close() {
  RouteOverlay::closeRouteOf(*this);
}

}  // namespace vv
