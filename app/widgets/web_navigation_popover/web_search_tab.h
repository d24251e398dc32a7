#pragma once
// The Search tab of the web navigation popover: a progress line while the page's text is asked
// for, the search field, and every match of the page with its snippet, the current one selected
// and scrolled into view. Typing searches the page; a match tapped, Next and Previous move the
// page's current match. Before the page has loaded it says when search becomes available. Only
// platforms with an embedded browser open it. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>
#include <pangomm/fontdescription.h>

#include <optional>
#include <string>
#include <vector>

#include "app/controllers/search/highlighted_markup.h"
#include "app/navigation/web_view/web_view_navigation_controller.h"
#include "app/shortcuts/focus_request.h"
#include "app/widgets/linear_progress/linear_progress_strip.h"
#include "app/widgets/search_field/app_search_field.h"
#include "app/widgets/search_result_tile/search_result_tile.h"

namespace vv {

class WebSearchTab : public Gtk::Box {
 public:
  static constexpr int kScrollAnimationMs = 300;
  static constexpr const char* kNotReadyText = "Search becomes available once the page loads.";

  WebSearchTab(WebViewNavigationController& controller, FocusRequest& focusRequest);
  ~WebSearchTab() override;

  AppSearchField& field() { return _field; }
  LinearProgressStrip& progress() { return _progress; }
  const Gtk::Label& message() const { return _message; }
  // The result tiles, one per match, in order.
  const std::vector<SearchResultTile*>& tiles() const { return _tiles; }
  Gtk::ScrolledWindow& results() { return _results; }
  bool showsResults() const { return _area.get_visible_child_name() == "results"; }

 protected:
  void on_style_updated() override;

 private:
  void _searchTextUpdated(const std::string& text);
  bool _handleSearchFieldKeyEvent(const GdkEventKey& event);
  void _handleFocusRequest();
  void _clearSearch();
  // Updates the field, the progress line and the results from the controller.
  void _rebuild();
  void _rebuildTiles();
  void _scrollToMatch(int index);
  bool _scrollTick(const Glib::RefPtr<Gdk::FrameClock>& clock);
  std::string _snippetMarkup(int index, const SearchHighlightColors& colors) const;

  WebViewNavigationController& _controller;
  FocusRequest& _focusRequest;
  LinearProgressStrip _progress;
  AppSearchField _field;
  Gtk::Stack _area;
  Gtk::Label _message;
  Gtk::ScrolledWindow _results;
  Gtk::Box _list;
  std::vector<SearchResultTile*> _tiles;
  // What the tiles show: the matches of which text.
  std::vector<WebTextRange> _shownMatches;
  std::optional<std::u16string> _shownText;
  std::optional<int> _lastCurrentIndex;
  Pango::FontDescription _tileFont;
  // The scroll animation: from, to, start time (µs), its tick.
  double _scrollFrom = 0, _scrollTo = 0;
  int64_t _scrollStart = 0;
  guint _scrollTickId = 0;
  sigc::connection _controllerConnection;
  sigc::connection _focusConnection;
  sigc::connection _focusIdle;
  sigc::connection _scrollIdle;
};

}  // namespace vv
