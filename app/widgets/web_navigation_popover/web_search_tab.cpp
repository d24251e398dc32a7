/*
 * Keeps the search tab in step with the navigation controller. User input goes to the controller,
 * and its notification runs _rebuild(), which refreshes the field, progress line and tiles from
 * the controller's state. Tiles are recreated only when the matches or the page text differ from
 * what they show, or after a style change; otherwise just the selection is updated. Focusing and
 * scrolling wait for idle callbacks, because they depend on widgets that have been laid out.
 */
#include "app/widgets/web_navigation_popover/web_search_tab.h"

#include <glibmm/main.h>

#include <algorithm>

#include "app/controllers/search/gtk/highlighted_text.h"
#include "app/controllers/search/search_snippet.h"
#include "app/toolkit/route_overlay.h"
#include "base/curves.h"

namespace vv {
namespace {

constexpr double kTileFontPx = 14;  // as in the book's search tab

}  // namespace

WebSearchTab::WebSearchTab(WebViewNavigationController& controller, FocusRequest& focusRequest)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      _controller(controller),
      _focusRequest(focusRequest),
      _field(AppSearchFieldOptions{
          .hintText = "Search Web Page",
          .onKeyEvent = [this](const GdkEventKey& event) {
            return _handleSearchFieldKeyEvent(event);
          },
          .onChanged = [this](const std::string& text) { _searchTextUpdated(text); },
          .onClear = [this] { _clearSearch(); },
          .onTap = {},
          .onNext = [this] { _controller.goToNextMatch(); },
          .onPrevious = [this] { _controller.goToPreviousMatch(); },
          .onStop = [this] { _clearSearch(); },
          .autofocus = true,
      }),
      _list(Gtk::ORIENTATION_VERTICAL) {
  set_name("web-search-tab");
  _progress.set_size_request(-1, 4);
  pack_start(_progress, Gtk::PACK_SHRINK);
  _field.set_name("web-search-field");
  _field.set_margin_start(8);
  _field.set_margin_end(8);
  _field.setText(_controller.query());
  pack_start(_field, Gtk::PACK_SHRINK);

  _message.set_text(kNotReadyText);
  _message.set_line_wrap(true);
  _message.set_justify(Gtk::JUSTIFY_CENTER);
  _message.set_halign(Gtk::ALIGN_CENTER);
  _message.set_valign(Gtk::ALIGN_CENTER);
  _results.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  _results.add(_list);
  _area.add(_message, "message");
  _area.add(_results, "results");
  _area.set_margin_top(12);
  pack_start(_area, Gtk::PACK_EXPAND_WIDGET);

  _controllerConnection = _controller.addListener([this] { _rebuild(); });
  _focusConnection = _focusRequest.addListener([this] { _handleFocusRequest(); });
  // Must come before _rebuild(): a stack switches only to a visible child, and showing everything
  // later could bring back a stop button that _rebuild() had hidden.
  show_all_children();
  // The listeners report later changes only, so the present state and a focus request made before
  // construction are handled here.
  _rebuild();
  _handleFocusRequest();
}

WebSearchTab::~WebSearchTab() {
  _controllerConnection.disconnect();
  _focusConnection.disconnect();
  // The idle and tick callbacks capture this and could otherwise run after the tab is gone.
  _focusIdle.disconnect();
  _scrollIdle.disconnect();
  if (_scrollTickId != 0 && GTK_IS_WIDGET(gobj())) remove_tick_callback(_scrollTickId);
}

void WebSearchTab::on_style_updated() {
  Gtk::Box::on_style_updated();
  _tileFont = get_style_context()->get_font();
  _tileFont.set_absolute_size(kTileFontPx * PANGO_SCALE);
  // Another theme: the snippets' highlight colours change with it.
  _shownText.reset();
  // GTK may update the style while the constructor is still running. Before the controller is
  // connected there is nothing to refresh, as the constructor ends with a full rebuild.
  if (_controllerConnection.connected()) _rebuildTiles();
}

void WebSearchTab::_handleFocusRequest() {
  if (!_focusRequest.consume()) return;
  // After the frame that shows the tab, so that the field can take the focus.
  _focusIdle.disconnect();
  // Replaces a pending callback, so repeated requests focus the field once.
  _focusIdle = Glib::signal_idle().connect([this] {
    _field.focusField();
    return false;
  });
}

void WebSearchTab::_searchTextUpdated(const std::string& text) {
  // Text equal to the current query is ignored, so filling the field from the controller does not
  // repeat the search.
  if (text != _controller.query()) _controller.search(text);
}

bool WebSearchTab::_handleSearchFieldKeyEvent(const GdkEventKey& event) {
  if (event.keyval != GDK_KEY_Escape) return false;
  // Escape puts the popover away.
  RouteOverlay::closeRouteOf(*this);
  return true;
}

void WebSearchTab::_clearSearch() {
  _controller.clearSearch();
  _field.setText("");
  _field.focusField();
}

void WebSearchTab::_rebuild() {
  const bool ready = _controller.isPageReady();
  const auto& matches = _controller.matches();
  const auto current = _controller.currentIndex();
  const int count = static_cast<int>(matches.size());
  _field.set_sensitive(ready);
  // A search without matches shows a count of 0, while no search or no page text shows no count at
  // all.
  if (_controller.pageText().has_value() && !_controller.query().empty()) {
    _field.setCurrentIndex(current);
    _field.setResultCount(count);
  } else {
    _field.setCurrentIndex(std::nullopt);
    _field.setResultCount(std::nullopt);
  }
  // The arrows stop at the ends: with 5 matches, Next is disabled at index 4 and Previous at index
  // 0. Without a current match both are disabled.
  _field.setNextEnabled(current.has_value() && *current < count - 1);
  _field.setPreviousEnabled(current.has_value() && *current > 0);
  if (PillIconButton* stop = _field.stopButton()) stop->set_visible(_controller.isRequestingText());
  if (_controller.isRequestingText()) {
    _progress.showProgress(std::nullopt);
  } else {
    _progress.showNothing();
  }
  _area.set_visible_child(ready ? "results" : "message");
  _rebuildTiles();
  // Scrolls only when the current index has changed, so other notifications do not pull the list
  // away from where the user scrolled it.
  if (current != _lastCurrentIndex) {
    _lastCurrentIndex = current;
    if (current) {
      // After the frame, when the tiles have their places.
      _scrollIdle.disconnect();
      const int index = *current;
      // Low priority lets GTK's pending resize and redraw run first; new tiles have no usable
      // allocation before that.
      _scrollIdle = Glib::signal_idle().connect(
          [this, index] {
            _scrollToMatch(index);
            return false;
          },
          Glib::PRIORITY_LOW);
    }
  }
}

// Needs a valid index, as at() throws otherwise, and a page text that is present; the loop in
// _rebuildTiles() ensures both.
std::string WebSearchTab::_snippetMarkup(int index, const SearchHighlightColors& colors) const {
  const WebTextRange& match = _controller.matches().at(index);
  return searchSnippetSpan(searchSnippet(*_controller.pageText(), match.start, match.end), colors);
}

void WebSearchTab::_rebuildTiles() {
  const auto& matches = _controller.matches();
  // Moving the current match also leads here, and comparing first spares rebuilding all tiles for
  // that. Clearing _shownText, as a style change does, forces a rebuild when there is page text.
  if (matches != _shownMatches || _controller.pageText() != _shownText) {
    for (SearchResultTile* tile : _tiles) {
      _list.remove(*tile);
      delete tile;
    }
    _tiles.clear();
    _shownMatches = matches;
    _shownText = _controller.pageText();
    const SearchHighlightColors colors = searchHighlightColorsOf(*this);
    for (int i = 0; i < static_cast<int>(matches.size()) && _shownText; ++i) {
      auto* tile = Gtk::make_managed<SearchResultTile>();
      tile->setSpan(_snippetMarkup(i, colors), _tileFont);
      // The captured index stays valid for the tile's life, because changed matches replace all
      // tiles.
      tile->setOnTap([this, i] { _controller.goToMatch(i); });
      _list.pack_start(*tile, Gtk::PACK_SHRINK);
      tile->show();
      _tiles.push_back(tile);
    }
  }
  const auto current = _controller.currentIndex();
  for (int i = 0; i < static_cast<int>(_tiles.size()); ++i) {
    _tiles[i]->setSelected(current && *current == i);
  }
}

// Scrolls by the least amount that brings the tile into view, and not at all if it is visible.
// With offset 100 and viewport 300, a tile at 450 that is 52 high has its bottom at 500, so the
// target is 200; a tile at 80 gives 80.
void WebSearchTab::_scrollToMatch(int index) {
  // The tiles may have been rebuilt between scheduling and this call, leaving fewer than the index
  // needs.
  if (index < 0 || index >= static_cast<int>(_tiles.size())) return;
  auto adjustment = _results.get_vadjustment();
  const Gtk::Allocation tile = _tiles[index]->get_allocation();
  int top = 0, unused = 0;
  // Positions relative to the list do not depend on the scroll offset, so they compare directly
  // with the adjustment's values.
  if (!_tiles[index]->translate_coordinates(_list, 0, 0, unused, top)) return;
  const double bottom = top + tile.get_height() - 2;
  const double viewport = adjustment->get_page_size();
  const double offset = adjustment->get_value();
  double target = offset;
  if (bottom > offset + viewport) {
    target = bottom - viewport;
  } else if (top < offset) {
    target = top;
  } else {
    return;
  }
  // The inner maximum keeps the upper limit from going below 0 when the content is shorter than
  // the viewport; clamp needs ordered limits.
  target = std::clamp(target, 0.0, std::max(0.0, adjustment->get_upper() - viewport));
  _scrollFrom = offset;
  _scrollTo = target;
  _scrollStart = g_get_monotonic_time();
  // A running animation picks up the new values on its next tick and continues from the present
  // offset.
  if (_scrollTickId == 0) {
    _scrollTickId = add_tick_callback(sigc::mem_fun(*this, &WebSearchTab::_scrollTick));
  }
}

bool WebSearchTab::_scrollTick(const Glib::RefPtr<Gdk::FrameClock>&) {
  // Elapsed microseconds over 300000, so 150000 give 0.5. The cap makes a late frame end exactly
  // at t = 1.
  const double t = std::min(
      1.0, static_cast<double>(g_get_monotonic_time() - _scrollStart) / (kScrollAnimationMs * 1000));
  _results.get_vadjustment()->set_value(_scrollFrom + (_scrollTo - _scrollFrom) * decelerate(t));
  if (t < 1.0) return true;
  // Returning false removes the callback; a zero id lets the next scroll add a new one.
  _scrollTickId = 0;
  return false;
}

}  // namespace vv
