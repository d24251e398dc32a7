/*
 * Builds a row of layout segments, zoom buttons and paging buttons around a page field, and keeps
 * it in step with the viewer. Changes of the controller, settled page moves and changes of the
 * in-flight flag all arrive in _handleControllerChanged, which updates the field and then calls
 * refresh(). refresh() derives the button states and the shortcut map from a fresh pagingState().
 * Paging buttons and shortcuts go through _serialized, the field through
 * _handlePageFieldSubmitted; both hand the move to the holder and finish in callbacks that may run
 * after the bar is gone, so these check alive_ first.
 */
#include "app/widgets/pdf_navigation_popover/pdf_navigation_bottom_bar.h"

#include <gtkmm/label.h>

#include "app/navigation/pdf_zoom_preserving_navigation.h"
#include "app/theme/css/css_classes.h"

namespace vv {
namespace {

constexpr int kGroupGap = 32;
constexpr int kPageFieldWidth = 56;

// One table row feeds both the segment button and its shortcut: the label is also the widget name,
// the accessible name and the tooltip text, and _actions() reads the same table for the action.
struct LayoutSegment {
  PdfPageDistribution distribution;
  const char* icon;
  const char* label;
  AppAction action;
};

constexpr LayoutSegment kLayoutSegments[] = {
    {PdfPageDistribution::verticalSingle, "view_agenda", "Vertical Single Page Distribution",
     AppAction::verticalSinglePage},
    {PdfPageDistribution::verticalDouble, "auto_stories", "Vertical Double Page Distribution",
     AppAction::verticalDoublePage},
    {PdfPageDistribution::horizontalSingle, "view_carousel",
     "Horizontal Single Page Distribution", AppAction::horizontalSinglePage},
};

struct PagingSpec {
  PdfPagingButton button;
  const char* icon;
  const char* label;
  AppAction action;
};

// Two tables instead of one, so that the constructor can pack the page field between them.
constexpr PagingSpec kBackwardButtons[] = {
    {PdfPagingButton::firstPage, "first_page", "First Page", AppAction::firstPage},
    {PdfPagingButton::previousPage, "chevron_left", "Previous Page", AppAction::previousPage},
};
constexpr PagingSpec kForwardButtons[] = {
    {PdfPagingButton::nextPage, "chevron_right", "Next Page", AppAction::nextPage},
    {PdfPagingButton::lastPage, "last_page", "Last Page", AppAction::lastPage},
};

constexpr const char* kZoomHint = "Hold or right-click to set the zoom.";

}  // namespace

// The holder is dereferenced here, so it must not be null. It is read from inputs_, not from the
// moved-from parameter, which works because inputs_ is declared before controller_. The controller
// is bound once and stays the same for the life of the bar.
PdfNavigationBottomBar::PdfNavigationBottomBar(PdfNavigationBottomBarInputs inputs)
    : inputs_(std::move(inputs)), controller_(inputs_.holder->controller()) {
  set_name("pdf-navigation-bottom-bar");
  auto& row = this->row();

  // The page layouts, one segment each.
  auto* segments = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  segments->get_style_context()->add_class(css::kSegmented);
  segments->set_valign(Gtk::ALIGN_CENTER);
  for (const auto& segment : kLayoutSegments) {
    auto* button = Gtk::make_managed<SegmentButton>();
    auto* icon = Gtk::make_managed<MaterialIcon>(segment.icon, 20);
    button->add(*icon);
    button->set_name(segment.label);
    button->get_accessible()->set_name(segment.label);
    const PdfPageDistribution distribution = segment.distribution;
    button->signal_clicked().connect([this, distribution] {
      _handleDistributionChanged(distribution);
    });
    layoutTips_.push_back(std::make_unique<AutoDismissTooltip>(
        *button, inputs_.shortcuts != nullptr
                     ? inputs_.shortcuts->hintFor(segment.action, segment.label)
                     : std::string(segment.label)));
    segments->pack_start(*button, Gtk::PACK_SHRINK);
    layoutButtons_.emplace_back(distribution, button);
  }
  row.pack_start(*segments, Gtk::PACK_SHRINK);

  // Zoom.
  auto* zoomGroup = Gtk::make_managed<NavigationPopoverButtonGroup>();
  zoomGroup->set_margin_start(kGroupGap);
  auto zoomButton = [this](const char* icon, const char* label, AppAction action,
                           PdfNavigationHandler handler) {
    std::function<void(Gtk::Widget&)> secondary;
    // Without an opener the secondary action stays an empty function.
    if (inputs_.openZoomPopover) {
      // The notifier is created only near the end of the constructor. That is early enough because
      // it is dereferenced when the secondary action runs, not here.
      secondary = [this](Gtk::Widget& anchor) {
        inputs_.openZoomPopover(anchor, controller_, *_distributionNotifier);
      };
    }
    return Gtk::make_managed<NavigationPopoverActionButton>(
        NavigationPopoverAction{icon, label, action}, inputs_.shortcuts,
        [handler] {
          // Zoom calls its handler directly and drops the future; unlike paging it does not go
          // through the holder's serialised navigation.
          if (handler) handler();
        },
        secondary, kZoomHint);
  };
  zoomIn_ = zoomButton("zoom_in", "Zoom In", AppAction::zoomIn, inputs_.onZoomIn);
  zoomOut_ = zoomButton("zoom_out", "Zoom Out", AppAction::zoomOut, inputs_.onZoomOut);
  zoomGroup->pack_start(*zoomIn_, Gtk::PACK_SHRINK);
  zoomGroup->pack_start(*zoomOut_, Gtk::PACK_SHRINK);
  row.pack_start(*zoomGroup, Gtk::PACK_SHRINK);

  // Paging, with the page field in the middle.
  auto* pagingGroup = Gtk::make_managed<NavigationPopoverButtonGroup>();
  pagingGroup->set_margin_start(kGroupGap);
  // Returns a reference into inputs_, with lastPage handled by the return after the switch so that
  // each path yields a value. The button's lambda below copies the handler out of that reference.
  auto handlerOf = [this](PdfPagingButton button) -> const PdfNavigationHandler& {
    switch (button) {
      case PdfPagingButton::firstPage:
        return inputs_.onFirstPage;
      case PdfPagingButton::previousPage:
        return inputs_.onPreviousPage;
      case PdfPagingButton::nextPage:
        return inputs_.onNextPage;
      case PdfPagingButton::lastPage:
        break;
    }
    return inputs_.onLastPage;
  };
  auto pagingButton = [&](const PagingSpec& spec) {
    auto* button = Gtk::make_managed<NavigationPopoverActionButton>(
        NavigationPopoverAction{spec.icon, spec.label, spec.action}, inputs_.shortcuts,
        [this, handler = handlerOf(spec.button)] { _serialized(handler); });
    pagingButtons_.emplace_back(spec.button, button);
    pagingGroup->pack_start(*button, Gtk::PACK_SHRINK);
  };
  // Packing order is screen order: First and Previous, then the field, then Next and Last.
  for (const auto& spec : kBackwardButtons) pagingButton(spec);

  pageField_.set_name("pdf-page-field");
  pageField_.set_width_chars(3);
  pageField_.set_max_width_chars(5);
  pageField_.set_size_request(kPageFieldWidth, -1);
  pageField_.set_alignment(0.5);
  pageField_.set_placeholder_text("1");
  pageField_.set_input_purpose(Gtk::INPUT_PURPOSE_DIGITS);
  pageField_.set_valign(Gtk::ALIGN_CENTER);
  pageField_.get_style_context()->add_class("dense");
  pageField_.get_accessible()->set_name("Current Page");
  pageField_.set_text("1");
  // Digits only: anything else typed or pasted is dropped.
  pageField_.signal_insert_text().connect(
      [this](const Glib::ustring& text, int*) {
        // One bad character drops the whole insertion: pasting "12a" adds nothing, not 12. The
        // handler is connected to run before the entry's own, so stopping the emission keeps the
        // text out.
        for (gunichar c : text) {
          if (c < '0' || c > '9') {
            pageField_.signal_insert_text().emission_stop();
            return;
          }
        }
      },
      false);
  pageField_.signal_activate().connect([this] { _handlePageFieldSubmitted(); });
  pageFieldPanel_ = std::make_unique<TypingPanelField>(pageField_, pageField_);
  pageFieldTip_ = std::make_unique<AutoDismissTooltip>(pageField_, "Current Page");
  pagingGroup->pack_start(*pageFieldPanel_, Gtk::PACK_SHRINK);
  for (const auto& spec : kForwardButtons) pagingButton(spec);
  row.pack_start(*pagingGroup, Gtk::PACK_SHRINK);
  row.show_all();

  // Must exist before refresh() runs, which compares each segment with its value.
  _distributionNotifier =
      std::make_unique<ValueNotifier<PdfPageDistribution>>(inputs_.initialDistribution);
  auto changed = [this] { _handleControllerChanged(); };
  connections_.push_back(controller_.addListener(changed));
  connections_.push_back(inputs_.holder->pageSettled().addListener(changed));
  connections_.push_back(inputs_.holder->navigationInFlightChanged().addListener(changed));
  // The listeners only report later changes, so the present state is pulled once by hand.
  _syncPageFieldFromController();
  refresh();
}

PdfNavigationBottomBar::~PdfNavigationBottomBar() {
  *alive_ = false;
  // A sigc::connection does not disconnect when it is destroyed, and the holder outlives the bar,
  // so a connection left in place would call into a freed object.
  for (auto& connection : connections_) connection.disconnect();
}

PdfPagingState PdfNavigationBottomBar::pagingState() const {
  PdfPagingState state;
  state.ready = controller_.isReady();
  state.viewerPage = controller_.pageNumber();
  state.pageCount = controller_.pageCount();
  state.navigationInFlight = inputs_.holder->navigationInFlight();
  return state;
}

// A distribution without a segment falls back to the first one; the list is filled in the
// constructor, so there is a first one.
Gtk::Button& PdfNavigationBottomBar::layoutButton(PdfPageDistribution distribution) {
  for (auto& [value, button] : layoutButtons_) {
    if (value == distribution) return *button;
  }
  return *layoutButtons_.front().second;
}

NavigationPopoverActionButton& PdfNavigationBottomBar::pagingButton(PdfPagingButton which) {
  for (auto& [value, button] : pagingButtons_) {
    if (value == which) return *button;
  }
  return *pagingButtons_.front().second;
}

// Shared by segment clicks and shortcuts. The notifier is set before the callback, so a callback
// that asks distribution() gets the new value. The bar does not listen to its own notifier, hence
// the explicit refresh.
void PdfNavigationBottomBar::_handleDistributionChanged(PdfPageDistribution distribution) {
  _distributionNotifier->setValue(distribution);
  if (inputs_.onDistributionChanged) inputs_.onDistributionChanged(distribution);
  refresh();
}

void PdfNavigationBottomBar::_handleControllerChanged() {
  _syncPageFieldFromController();
  refresh();
}

void PdfNavigationBottomBar::_syncPageFieldFromController() {
  if (auto text = pageFieldSyncText(pagingState(), pageField_.has_focus(),
                                    std::string(pageField_.get_text()))) {
    _setPageFieldText(*text);
  }
}

// Writes even while the field has focus, unlike the sync above. A submission needs that, as the
// user is normally still in the field when it is restored or updated.
void PdfNavigationBottomBar::_setPageFieldText(const std::string& text) {
  if (pageField_.get_text() != text) pageField_.set_text(text);
}

// Enter either restores the field at once, when the text is no number or the viewer is not ready,
// or starts a serialised move to the clamped page. The field is updated again only when that move
// ends.
void PdfNavigationBottomBar::_handlePageFieldSubmitted() {
  const PdfPagingState state = pagingState();
  const auto submission = submitPageField(std::string(pageField_.get_text()), state);
  if (!submission.targetPage) {
    _setPageFieldText(submission.restoredText);
    return;
  }
  const int page = *submission.targetPage;
  // The move can end after the bar is destroyed. The weak pointer detects that, and the
  // controller, the page and the settled callback are captured separately so that the rest works
  // without the bar.
  std::weak_ptr<bool> alive = alive_;
  PdfViewerController& controller = controller_;
  auto notifySettled = inputs_.notifyPageSettled;
  // Runs on either outcome: the bool result is ignored and an exception is treated the same way.
  auto finish = [this, alive, page, notifySettled] {
    if (alive.lock()) {
      // Give the keyboard back to the popover, and show where the viewer went.
      if (pageField_.has_focus()) {
        // Done only if the field still has focus, so focus the user has since moved elsewhere
        // stays there. Once unfocused, the field follows the viewer again.
        if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
      }
      _setPageFieldText(pageFieldTextAfterNavigation(pagingState(), page));
    }
    // Outside the alive check on purpose: the notification goes out even when the bar no longer
    // exists.
    if (notifySettled) notifySettled();
  };
  inputs_.holder
      ->runSerializedNavigation([&controller, page] {
        // The bool of the page move is discarded to give the Future<Unit> that the other paging
        // handlers return too.
        return goToPageKeepingZoom(controller, page).chain([](const bool&) {
          return Future<Unit>::ready(Unit{});
        });
      })
      .then([finish](const bool&) { finish(); }, [finish](std::exception_ptr) { finish(); });
}

// An empty handler does nothing. Otherwise the holder runs it, and the field is synced after
// success and failure alike, unless the bar is gone or the user is in the field.
void PdfNavigationBottomBar::_serialized(const PdfNavigationHandler& handler) {
  if (!handler) return;
  std::weak_ptr<bool> alive = alive_;
  auto sync = [this, alive] {
    if (alive.lock()) _syncPageFieldFromController();
  };
  inputs_.holder->runSerializedNavigation(handler).then([sync](const bool&) { sync(); },
                                                        [sync](std::exception_ptr) { sync(); });
}

// Can be run any number of times, as it sets each state from scratch. Zoom depends only on ready
// and stays enabled during a page move. The shortcut map is rebuilt on each run, so a shortcut and
// its button are switched together.
void PdfNavigationBottomBar::refresh() {
  const PdfPagingState state = pagingState();
  for (auto& [distribution, button] : layoutButtons_) {
    auto style = button->get_style_context();
    button->setChosen(distribution == _distributionNotifier->value());
    if (distribution == _distributionNotifier->value()) {
      style->add_class(css::kSelected);
    } else {
      style->remove_class(css::kSelected);
    }
  }
  zoomIn_->setEnabled(canZoom(state));
  zoomOut_->setEnabled(canZoom(state));
  for (auto& [which, button] : pagingButtons_) button->setEnabled(pagingButtonEnabled(which, state));
  pageField_.set_sensitive(pageFieldEnabled(state));
  setActions(_actions());
}

// An action that is not allowed is left out of the map instead of being given an inert handler. On
// page 1 of 240, ready and idle, the map has seven entries: three layouts, two zooms, Next and
// Last. The choice is made when the map is built, so a state change needs a new map.
AppActionHandlerMap PdfNavigationBottomBar::_actions() {
  const PdfPagingState state = pagingState();
  AppActionHandlerMap actions;
  for (const auto& segment : kLayoutSegments) {
    actions[segment.action] = [this, distribution = segment.distribution] {
      _handleDistributionChanged(distribution);
    };
  }
  if (canZoom(state)) {
    actions[AppAction::zoomIn] = [this] {
      // Calling an empty std::function throws, so the handler is tested first.
      if (inputs_.onZoomIn) inputs_.onZoomIn();
    };
    actions[AppAction::zoomOut] = [this] {
      if (inputs_.onZoomOut) inputs_.onZoomOut();
    };
  }
  if (canGoBackward(state)) {
    actions[AppAction::firstPage] = [this] { _serialized(inputs_.onFirstPage); };
    actions[AppAction::previousPage] = [this] { _serialized(inputs_.onPreviousPage); };
  }
  if (canGoForward(state)) {
    actions[AppAction::nextPage] = [this] { _serialized(inputs_.onNextPage); };
    actions[AppAction::lastPage] = [this] { _serialized(inputs_.onLastPage); };
  }
  return actions;
}

}  // namespace vv
