#pragma once
// The Search tab of the PDF navigation popover. Before the book's searcher exists it says so;
// afterwards it shows LoadedPdfSearchTab for that searcher, a fresh one for each new searcher.
//
// LoadedPdfSearchTab: a progress line while the book is searched, the search field, and under it
// every match so far, grouped under page headers, the match the viewer shows selected. Typing
// searches (the searcher waits for a pause in the typing); tapping a match, Next and Previous
// move the viewer. The searcher outlives the tab: reopening the popover shows the same query and
// results. Entry heights are measured here, a few milliseconds per frame, and handed to the list
// (SearchResultListView), which shows only measured entries. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <pangomm/fontdescription.h>

#include <memory>
#include <optional>
#include <string>

#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/controllers/search/highlighted_markup.h"
#include "app/controllers/search/search_result_list.h"
#include "app/shortcuts/focus_request.h"
#include "app/widgets/linear_progress/linear_progress_strip.h"
#include "app/widgets/pdf_search_tab/search_result_list_view.h"
#include "app/widgets/search_field/app_search_field.h"

namespace vv {

class LoadedPdfSearchTab : public Gtk::Box {
 public:
  static constexpr int kScrollAnimationMs = 300;

  LoadedPdfSearchTab(std::shared_ptr<PdfTextSearcherHandle> searcher, FocusRequest& focusRequest);
  ~LoadedPdfSearchTab() override;

  const std::shared_ptr<PdfTextSearcherHandle>& searcher() const { return _searcher; }
  AppSearchField& field() { return _field; }
  LinearProgressStrip& progress() { return _progress; }
  SearchResultListView& list() { return *_list; }
  const SearchResultList& entries() const { return _entries; }
  std::optional<int> shownCurrentIndex() const { return _shownCurrentIndex(); }

 protected:
  void on_style_updated() override;

 private:
  void _handleFocusRequest();
  void _searchTextUpdated(const std::string& text);
  void _searchResultUpdated();
  bool _handleSearchFieldKeyEvent(const GdkEventKey& event);
  void _clearSearch();
  void _goToNextMatch();
  void _goToPreviousMatch();
  void _conditionScrollPosition();
  void _scrollToItem(int entry);
  void _tapMatch(int matchIndex);
  std::optional<int> _shownCurrentIndex() const;

  // Updates the field, the progress line and the list from the searcher.
  void _rebuild();
  // Measures for up to 4 ms with the list's present width and environment, then schedules the
  // next portion.
  void _layoutList();
  void _updateItemLayout(const SearchItemLayout& layout);
  void _scheduleMeasuring();
  // A layout pass at the next frame.
  void _scheduleLayout();
  double _measureItem(int entry);
  SearchItemLayout _currentItemLayout();
  void _bindTile(SearchResultTile& tile, int matchIndex, bool rebound);
  std::string _snippetMarkup(int matchIndex) const;

  std::shared_ptr<PdfTextSearcherHandle> _searcher;
  FocusRequest& _focusRequest;
  std::string _searchedText;
  SearchResultList _entries;
  std::optional<SearchItemLayout> _itemLayout;
  bool _measuringScheduled = false;
  guint _measuringTick = 0;

  // The fonts of the present item layout.
  Pango::FontDescription _tileFont;
  Pango::FontDescription _headerFont;
  SearchHighlightColors _highlight;

  LinearProgressStrip _progress;
  AppSearchField _field;
  std::unique_ptr<SearchResultListView> _list;
  sigc::connection _searcherConnection;
  sigc::connection _focusConnection;
  sigc::connection _focusIdle;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class PdfSearchTab : public Gtk::Box {
 public:
  PdfSearchTab(PdfTextSearcherNotifier& textSearcher, FocusRequest& focusRequest);
  ~PdfSearchTab() override;

  const Gtk::Label& message() const { return message_; }
  // The loaded tab, or null before the searcher exists.
  LoadedPdfSearchTab* loaded() const { return loaded_; }

 private:
  void rebuild();

  PdfTextSearcherNotifier& textSearcher_;
  FocusRequest& focusRequest_;
  Gtk::Label message_;
  LoadedPdfSearchTab* loaded_ = nullptr;
  sigc::connection connection_;
};

}  // namespace vv
