/*
 * Shows a searcher's matches as a list whose entry heights are measured in portions. A searcher
 * notification updates _entries, then _rebuild() refreshes the field, progress line and tiles and
 * sees to a layout pass. That pass sets the fonts, measures a portion and books another frame
 * until each entry has a height. Tiles carry indices into the snapshot held by _entries, while the
 * searcher counts in its present matches, so indices are translated between the two. Continuations
 * of searcher moves check _alive first. An outer tab replaces the whole loaded tab when the
 * searcher changes.
 */
#include "app/widgets/pdf_search_tab/pdf_search_tab.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/stylecontext.h>
#include <pangomm/cairofontmap.h>

#include <algorithm>
#include <cmath>

#include "app/controllers/search/gtk/highlighted_text.h"
#include "app/controllers/search/search_snippet.h"
#include "app/controllers/search/utf16.h"
#include "app/toolkit/route_overlay.h"

namespace vv {
namespace {

// Tiles show their text at 14 pixels whatever the environment's size.
constexpr double kTileFontPx = 14;
// Page headers: the small title size, bold.
constexpr double kHeaderFontPx = 14;

// Reduces a Pango font to plain values, with the size in pixels. A size that is not absolute is in
// points and is converted at 96 dpi, so 12 points become 16 pixels; an absolute size is only
// divided by PANGO_SCALE.
SearchTextMetrics metricsOf(const Pango::FontDescription& font) {
  SearchTextMetrics metrics;
  metrics.family = font.get_family();
  metrics.fontSize = static_cast<double>(font.get_size()) / PANGO_SCALE;
  if (!font.get_size_is_absolute()) metrics.fontSize *= 96.0 / 72.0;
  metrics.fontWeight = static_cast<int>(font.get_weight());
  metrics.italic = font.get_style() != Pango::STYLE_NORMAL;
  const char* variations = pango_font_description_get_variations(font.gobj());
  // Pango returns null for a font without variations, and the field then keeps its default.
  if (variations != nullptr) metrics.fontVariations = {variations};
  return metrics;
}

// The clock handed to _entries.measure() for its time budget. A monotonic clock does not jump when
// the system time is set.
int64_t monotonicMicroseconds() { return g_get_monotonic_time(); }

}  // namespace

// ---- LoadedPdfSearchTab -------------------------------------------------------------------------

LoadedPdfSearchTab::LoadedPdfSearchTab(std::shared_ptr<PdfTextSearcherHandle> searcher,
                                       FocusRequest& focusRequest)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      _searcher(std::move(searcher)),
      _focusRequest(focusRequest),
      _field(AppSearchFieldOptions{
          .hintText = "Search PDF",
          .onKeyEvent = [this](const GdkEventKey& event) {
            return _handleSearchFieldKeyEvent(event);
          },
          .onChanged = [this](const std::string& text) { _searchTextUpdated(text); },
          .onClear = [this] { _clearSearch(); },
          .onTap = {},
          .onNext = [this] { _goToNextMatch(); },
          .onPrevious = [this] { _goToPreviousMatch(); },
          .onStop = [this] { _searcher->stopTextSearch(); },
          .autofocus = true,
      }) {
  set_name("loaded-pdf-search-tab");
  SearchResultListView::Callbacks callbacks;
  // Snippets wrap to the width, so a new width can change the heights. This also starts the first
  // useful pass, since _layoutList() does nothing until the list has a width.
  callbacks.onWidth = [this](int) { _layoutList(); };
  callbacks.bindTile = [this](SearchResultTile& tile, int matchIndex, bool rebound) {
    _bindTile(tile, matchIndex, rebound);
  };
  // Made in the body because it needs the callbacks. _entries is declared before _list and so is
  // destroyed after it.
  _list = std::make_unique<SearchResultListView>(_entries, std::move(callbacks));

  pack_start(_progress, Gtk::PACK_SHRINK);
  _field.set_name("pdf-search-field");
  _field.set_margin_start(8);
  _field.set_margin_end(8);
  _field.set_margin_bottom(12);
  // Keeps show_all_children() at the end of the constructor from undoing the visibility that
  // _rebuild() sets.
  if (PillIconButton* stop = _field.stopButton()) stop->set_no_show_all(true);
  pack_start(_field, Gtk::PACK_SHRINK);
  _list->set_margin_start(8);
  _list->set_margin_end(8);
  pack_start(*_list, Gtk::PACK_EXPAND_WIDGET);

  // Reopening the popover shows the running or last query.
  const auto pattern = _searcher->pattern();
  // Set before the field's text, so that a change report for this same text is seen as no change
  // and does not start the search again.
  _searchedText = pattern ? toUtf8(pattern->source) : std::string();
  _field.setText(_searchedText);

  _searcherConnection = _searcher->addListener([this] { _searchResultUpdated(); });
  // Takes over matches the searcher already has, as the listener only reports later ones. The
  // focus request below is handled in the same way.
  _searchResultUpdated();
  _focusConnection = _focusRequest.addListener([this] { _handleFocusRequest(); });
  _handleFocusRequest();
  show_all_children();
}

// Cuts off whatever could still call into the tab: the flag stops continuations of searcher moves,
// and the connections and the tick are removed.
LoadedPdfSearchTab::~LoadedPdfSearchTab() {
  *_alive = false;
  _searcherConnection.disconnect();
  _focusConnection.disconnect();
  _focusIdle.disconnect();
  // Zero means no tick is pending; the callback resets the id when it runs.
  if (_measuringTick != 0 && GTK_IS_WIDGET(gobj())) remove_tick_callback(_measuringTick);
}

void LoadedPdfSearchTab::_handleFocusRequest() {
  if (!_focusRequest.consume()) return;
  // After the frame that shows the tab, so that the field can take the focus.
  _focusIdle.disconnect();
  _focusIdle = Glib::signal_idle().connect([this] {
    _field.focusField();
    return false;
  });
}

void LoadedPdfSearchTab::_searchTextUpdated(const std::string& text) {
  // Cursor moves and selections leave the text as it was and start nothing.
  if (text == _searchedText) return;
  _searchedText = text;
  _searcher->startTextSearch(toUtf16(text));
  _rebuild();
}

void LoadedPdfSearchTab::_clearSearch() {
  // Forgetting the text lets the same word be searched again: after "abc" is cleared, typing "abc"
  // would otherwise compare equal and start nothing.
  _searchedText.clear();
  _searcher->resetTextSearch();
  _field.focusField();
  _rebuild();
}

bool LoadedPdfSearchTab::_handleSearchFieldKeyEvent(const GdkEventKey& event) {
  if (event.keyval != GDK_KEY_Escape) return false;
  // Escape puts the popover away.
  RouteOverlay::closeRouteOf(*this);
  return true;
}

void LoadedPdfSearchTab::_searchResultUpdated() {
  std::optional<double> corrected;
  // The measuring callback needs the fonts set by _currentItemLayout(), so update() is also told
  // whether a layout exists yet. It gets the scroll offset only if the list has one, and corrected
  // stays empty unless update() fills it in.
  _entries.update(
      _searcher->matches(), [this](int entry) { return _measureItem(entry); },
      _itemLayout.has_value(),
      _list->hasScrollPosition() ? std::optional(_list->scrollOffset()) : std::nullopt,
      &corrected);
  // Matches of earlier pages went in above: the entry at the top stays where it was on screen.
  if (corrected) _list->jumpTo(*corrected);
  _rebuild();
}

// Translates the searcher's current index into one that fits the tiles, which show the snapshot of
// _entries.
std::optional<int> LoadedPdfSearchTab::_shownCurrentIndex() const {
  return _entries.shownCurrentIndex(_searcher->currentIndex(), _searcher->matches());
}

// Brings the controls in line with the searcher and can be called at any time. It may run a layout
// pass, but a pass never calls back here, so the two cannot loop.
void LoadedPdfSearchTab::_rebuild() {
  const auto& matches = _searcher->matches();
  const auto current = _searcher->currentIndex();
  const int count = static_cast<int>(matches.size());
  if (_searcher->hasMatches()) {
    _field.setCurrentIndex(current);
    _field.setResultCount(count);
  } else {
    _field.setCurrentIndex(std::nullopt);
    _field.setResultCount(std::nullopt);
  }
  // Neither direction wraps around: with 5 matches, Next is off at index 4 and Previous at index
  // 0. Without a current match both are off.
  _field.setNextEnabled(current.has_value() && *current < count - 1);
  _field.setPreviousEnabled(current.has_value() && *current > 0);
  if (PillIconButton* stop = _field.stopButton()) stop->set_visible(_searcher->isSearching());
  if (_searcher->isSearching()) {
    _progress.showProgress(_searcher->searchProgress());
  } else {
    _progress.showNothing();
  }
  // The entries are measured in the next frame's layout pass, not in every notification, so
  // a stream of results leaves the UI thread free between frames; the first results of a search
  // are laid out at once, to show in this frame.
  if (_entries.measuredCount() == 0 && !_entries.items().empty()) {
    _layoutList();
  } else {
    _scheduleLayout();
  }
  // Done even when the entries are unchanged, because the current match, and with it the selected
  // tile, may have moved.
  _list->rebindTiles();
}

// Besides returning the layout, this sets _tileFont, _headerFont and _highlight, which measuring
// and binding read. It therefore has to run before any entry is measured.
SearchItemLayout LoadedPdfSearchTab::_currentItemLayout() {
  const Pango::FontDescription base = get_style_context()->get_font();
  _tileFont = base;
  _tileFont.set_absolute_size(kTileFontPx * PANGO_SCALE);
  _headerFont = base;
  _headerFont.set_absolute_size(kHeaderFontPx * PANGO_SCALE);
  _headerFont.set_weight(Pango::WEIGHT_BOLD);
  Pango::FontDescription highlight = _tileFont;
  highlight.set_weight(Pango::WEIGHT_BOLD);
  _highlight = searchHighlightColorsOf(*this);

  SearchItemLayout layout;
  layout.maxWidth = _list->width();
  auto context = get_pango_context();
  const double resolution = pango_cairo_context_get_resolution(context->gobj());
  // Pango reports a negative resolution when none is set, which counts as a scale of 1. A
  // resolution of 120 gives 1.25.
  layout.textScale = resolution > 0 ? resolution / 96.0 : 1.0;
  layout.locale = context->get_language().get_string();
  layout.base = metricsOf(_tileFont);
  layout.highlight = metricsOf(highlight);
  layout.header = metricsOf(_headerFont);
  return layout;
}

void LoadedPdfSearchTab::on_style_updated() {
  Gtk::Box::on_style_updated();
  // Another theme or font: the layout pass finds out whether the measurements still hold.
  _scheduleLayout();
}

void LoadedPdfSearchTab::_updateItemLayout(const SearchItemLayout& layout) {
  // Heights are kept when the new layout measures the same. The highlight colours are no part of
  // the layout, so a change of colours alone does not throw the heights away.
  if (!_itemLayout || !_itemLayout->measuresLike(layout)) _entries.clearMeasurements();
  _itemLayout = layout;
}

// One layout pass. The order matters: the layout update sets the fonts and drops outdated heights,
// measuring then fills in a portion, and the list is refreshed last so that it sees the new
// heights.
void LoadedPdfSearchTab::_layoutList() {
  if (_list->width() <= 0) return;
  _updateItemLayout(_currentItemLayout());
  // No target entry here, unlike in _conditionScrollPosition(), which names the entry it has to
  // reach.
  _entries.measure([this](int entry) { return _measureItem(entry); }, std::nullopt,
                   monotonicMicroseconds);
  _scheduleMeasuring();
  _list->setHeaderFont(_headerFont);
  _list->refresh();
}

void LoadedPdfSearchTab::_scheduleMeasuring() {
  // Each pass books the next one through this check, and the chain ends once all entries are
  // measured.
  if (!_entries.fullyMeasured()) _scheduleLayout();
}

void LoadedPdfSearchTab::_scheduleLayout() {
  // Many notifications within one frame share a single pass.
  if (_measuringScheduled) return;
  _measuringScheduled = true;
  // The next portion in the next frame, so each frame spends at most its budget measuring.
  _measuringTick = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // Both are reset before the pass. The id is spent, as returning false removes the callback,
    // and with the flag still set _layoutList() could not book the next portion, so measuring
    // would stop here.
    _measuringTick = 0;
    _measuringScheduled = false;
    _layoutList();
    return false;
  });
}

double LoadedPdfSearchTab::_measureItem(int entry) {
  const int item = _entries.items()[entry];
  auto context = get_pango_context();
  const double width = _list->width();
  // The sign tells the two kinds of entry apart: -3 is the header of page 3, while 0 and above are
  // match indices. Page numbers must therefore start at 1, as page 0 would read as the first
  // match.
  if (item < 0) return SearchPageHeader::measureHeight(context, -item, _headerFont, width);
  return SearchResultTile::measureHeight(context, _snippetMarkup(item), _tileFont, width);
}

// Used for both measuring and binding, so a tile shows the very markup its height was computed
// from. The index must be valid in the snapshot.
std::string LoadedPdfSearchTab::_snippetMarkup(int matchIndex) const {
  return searchSnippetSpan(searchResultSnippet(_entries.snapshot()->at(matchIndex)), _highlight);
}

void LoadedPdfSearchTab::_bindTile(SearchResultTile& tile, int matchIndex, bool rebound) {
  tile.setSpan(_snippetMarkup(matchIndex), _tileFont);
  // With no current match the comparison is false for every tile.
  tile.setSelected(_shownCurrentIndex() == matchIndex, !rebound);
  // Set anew on each binding, so a reused tile acts for the match it shows now.
  tile.setOnTap([this, matchIndex] { _tapMatch(matchIndex); });
}

void LoadedPdfSearchTab::_tapMatch(int matchIndex) {
  // The index was captured when the tile was bound, and the snapshot may have become shorter
  // since.
  if (matchIndex < 0 || matchIndex >= static_cast<int>(_entries.snapshot()->size())) return;
  const PdfTextMatch& shown = _entries.snapshot()->at(matchIndex);
  const auto& current = _searcher->matches();
  // Looked up by value, because positions can differ between the snapshot and the searcher's
  // present matches: a match shown at index 2 may by now be at index 5. If it is gone, the tap
  // does nothing.
  const auto found = std::find(current.begin(), current.end(), shown);
  if (found == current.end()) return;
  // The move may finish after the tab has been deleted. The weak pointer then fails to lock, and
  // this is not touched.
  std::weak_ptr<bool> alive = _alive;
  _searcher->goToMatchOfIndex(static_cast<int>(found - current.begin()))
      .then([this, alive](const int&) {
        // A tap only refreshes the selection, whereas Next and Previous also scroll the list to
        // the match.
        if (alive.lock() && *alive.lock()) _rebuild();
      });
}

void LoadedPdfSearchTab::_goToNextMatch() {
  std::weak_ptr<bool> alive = _alive;
  _searcher->goToNextMatch().then([this, alive](const int&) {
    // Waits for the move to finish, so that the searcher's current index is the new one when the
    // list scrolls to it.
    if (alive.lock() && *alive.lock()) _conditionScrollPosition();
  });
}

void LoadedPdfSearchTab::_goToPreviousMatch() {
  std::weak_ptr<bool> alive = _alive;
  _searcher->goToPrevMatch().then([this, alive](const int&) {
    if (alive.lock() && *alive.lock()) _conditionScrollPosition();
  });
}

// Scrolls the list to the current match, if it has an entry, and refreshes the controls in every
// case.
void LoadedPdfSearchTab::_conditionScrollPosition() {
  const auto shown = _shownCurrentIndex();
  const int matchCount = static_cast<int>(_entries.itemOfMatch().size());
  if (shown && *shown >= 0 && *shown < matchCount && _list->hasScrollPosition()) {
    // Entries include page headers, so the two indices differ. With two matches on page 1 and one
    // on page 4 the entries are header, 0, 1, header, 2, and match 2 is entry 4.
    const int entry = _entries.itemOfMatch()[*shown];
    if (entry < _entries.measuredCount()) {
      _scrollToItem(entry);
    } else if (_itemLayout) {
      // A jump far ahead of the measuring: measure up to the entry at once.
      _entries.measure([this](int e) { return _measureItem(e); }, entry, monotonicMicroseconds);
      _list->refresh();
      std::weak_ptr<bool> alive = _alive;
      // The scroll waits for an idle call, after the refresh with the newly measured entries, and
      // checks again that the tab and the scroll position are still there.
      Glib::signal_idle().connect_once([this, alive, entry] {
        if (alive.lock() && *alive.lock() && _list->hasScrollPosition()) _scrollToItem(entry);
      });
    }
  }
  _rebuild();
}

// Moves only as far as needed and leaves an entry that is fully in view alone. With offset 100 and
// height 400, an entry ending at 540 scrolls to 140, and one starting at 60 scrolls to 60. The
// entry must already be measured.
void LoadedPdfSearchTab::_scrollToItem(int entry) {
  const double top = _entries.offsets()[entry];
  // The extent includes the gap after the entry, which need not be in view.
  const double bottom = top + _entries.extents()[entry] - SearchResultList::kGap;
  const double offset = _list->scrollOffset();
  const double height = _list->viewportHeight();
  if (bottom > offset + height) {
    _list->animateTo(bottom - height, kScrollAnimationMs);
  } else if (top < offset) {
    _list->animateTo(top, kScrollAnimationMs);
  }
}

// ---- PdfSearchTab -------------------------------------------------------------------------------

PdfSearchTab::PdfSearchTab(PdfTextSearcherNotifier& textSearcher, FocusRequest& focusRequest)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      textSearcher_(textSearcher),
      focusRequest_(focusRequest) {
  set_name("pdf-search-tab");
  message_.set_text("Search becomes available once the PDF loads.");
  message_.set_line_wrap(true);
  message_.set_justify(Gtk::JUSTIFY_CENTER);
  message_.set_valign(Gtk::ALIGN_CENTER);
  message_.set_halign(Gtk::ALIGN_CENTER);
  // rebuild() alone decides whether the text shows; a show_all from outside must not bring it up
  // next to the loaded tab.
  message_.set_no_show_all(true);
  pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  connection_ = textSearcher_.addListener([this] { rebuild(); });
  rebuild();
}

PdfSearchTab::~PdfSearchTab() { connection_.disconnect(); }

void PdfSearchTab::rebuild() {
  const auto& searcher = textSearcher_.value();
  // A notification with the same searcher keeps the loaded tab, and with it the typed text and
  // scroll position.
  if (loaded_ != nullptr && loaded_->searcher() == searcher) return;
  if (loaded_ != nullptr) {
    // A removed managed child is not freed by the container.
    remove(*loaded_);
    delete loaded_;
    loaded_ = nullptr;
  }
  message_.set_visible(searcher == nullptr);
  if (searcher == nullptr) return;
  loaded_ = Gtk::make_managed<LoadedPdfSearchTab>(searcher, focusRequest_);
  pack_start(*loaded_, Gtk::PACK_EXPAND_WIDGET);
  // Showing the tab itself is enough, as its constructor has already shown its children.
  loaded_->show();
}

}  // namespace vv
