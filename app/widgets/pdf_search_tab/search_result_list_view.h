#pragma once
// The scrolling list of a search's results: page headers and result tiles at the offsets and
// heights the tab measured (SearchResultList). Only measured entries are part of the list, and
// only those in or near the view exist as widgets, re-bound to other entries as the list
// scrolls, so a list of ten thousand results costs a screenful of widgets. UI thread only.

#include <gtkmm/drawingarea.h>
#include <gtkmm/layout.h>
#include <gtkmm/scrolledwindow.h>
#include <pangomm/fontdescription.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/controllers/search/search_result_list.h"
#include "app/widgets/search_result_tile/search_result_tile.h"

namespace vv {

// "Page N" above the results of a page, 8 pixels below the entry's top and 4 above its bottom.
class SearchPageHeader : public Gtk::DrawingArea {
 public:
  static constexpr int kSpaceAbove = 8;
  static constexpr int kSpaceBelow = 4;

  SearchPageHeader();
  void setPage(int page, const Pango::FontDescription& font);
  int page() const { return page_; }

  static std::string text(int page);
  // The entry's height (without the list's gap) at `width`.
  static double measureHeight(const Glib::RefPtr<Pango::Context>& context, int page,
                              const Pango::FontDescription& font, double width);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  int page_ = 0;
  Pango::FontDescription font_;
};

class SearchResultListView : public Gtk::ScrolledWindow {
 public:
  struct Callbacks {
    // The list's width changed: the entries may need measuring anew.
    std::function<void(int width)> onWidth;
    // Shows match `matchIndex` in `tile`; `rebound` when the tile showed another entry before.
    std::function<void(SearchResultTile& tile, int matchIndex, bool rebound)> bindTile;
  };

  SearchResultListView(const SearchResultList& entries, Callbacks callbacks);
  ~SearchResultListView() override;

  void setHeaderFont(const Pango::FontDescription& font) { headerFont_ = font; }
  // Places the entries anew after the entries or their measurements changed.
  void refresh();
  // Places and binds the entries now (for example after the current match changed).
  void rebindTiles();

  // The list has been laid out and can scroll.
  bool hasScrollPosition() const;
  double scrollOffset() const;
  double viewportHeight() const;
  int width() const { return width_; }
  // Moves at once, cancelling any animation.
  void jumpTo(double offset);
  // Moves over `durationMs` with a decelerating curve.
  void animateTo(double offset, int durationMs);
  bool isAnimating() const { return animationTick_ != 0; }

  // The tile showing match `matchIndex`, or null when it is not built.
  SearchResultTile* tileFor(int matchIndex) const;
  // How many entries exist as widgets and are shown.
  int builtEntries() const { return static_cast<int>(shown_.size()); }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Shown {
    Gtk::Widget* widget = nullptr;
    bool isHeader = false;
  };
  void place();
  void schedulePlace();
  double clampOffset(double offset) const;

  const SearchResultList& entries_;
  Callbacks callbacks_;
  Pango::FontDescription headerFont_;
  Gtk::Layout layout_;
  std::map<int, Shown> shown_;  // by entry index
  std::vector<SearchResultTile*> freeTiles_;
  std::vector<SearchPageHeader*> freeHeaders_;
  std::map<SearchResultTile*, int> tileMatch_;
  int width_ = 0;
  int height_ = 0;
  sigc::connection valueChanged_;
  sigc::connection pendingPlace_;
  guint animationTick_ = 0;
};

}  // namespace vv
