/*
 * Shows a search's results as a virtual scrolling list in which a small set of header and tile
 * widgets is reused for the entries near the view. All placement runs through place(): a change of
 * scroll value calls it at once, while a new size or refresh() queues it for idle time. jumpTo()
 * and animateTo() only move the adjustment, whose signal then brings the widgets along. A widget
 * is either in shown_, under its entry index, or hidden in one of the two free pools. The entries
 * are held by reference, so they must outlive the view.
 */
#include "app/widgets/pdf_search_tab/search_result_list_view.h"

#include <glibmm/main.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

#include "app/toolkit/accessible_traits.h"
#include "base/curves.h"

namespace vv {

// ---- SearchPageHeader -----------------------------------------------------------------------

SearchPageHeader::SearchPageHeader() { set_name("search-page-header"); }

std::string SearchPageHeader::text(int page) { return "Page " + std::to_string(page); }

void SearchPageHeader::setPage(int page, const Pango::FontDescription& font) {
  // place() calls this for each header it places on every scroll step, so an unchanged header must
  // cost no redraw. page_ starts at 0, which no real page uses, so the first call for a page gets
  // through.
  if (page == page_ && font == font_) return;
  page_ = page;
  font_ = font;
  get_accessible()->set_name(text(page));
  queue_draw();
}

// Lays the text out with the same font, wrapping and width as on_draw(), so the measured height
// fits what is drawn. Text 17 pixels high gives 17 + 8 + 4 = 29. A change to one layout has to be
// made in the other.
double SearchPageHeader::measureHeight(const Glib::RefPtr<Pango::Context>& context, int page,
                                       const Pango::FontDescription& font, double width) {
  auto layout = Pango::Layout::create(context);
  layout->set_font_description(font);
  layout->set_width(static_cast<int>(std::floor(width * PANGO_SCALE)));
  layout->set_wrap(Pango::WRAP_WORD_CHAR);
  layout->set_text(text(page));
  int w = 0, h = 0;
  layout->get_pixel_size(w, h);
  return h + kSpaceAbove + kSpaceBelow;
}

bool SearchPageHeader::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  auto layout = Pango::Layout::create(get_pango_context());
  layout->set_font_description(font_);
  layout->set_width(get_allocated_width() * PANGO_SCALE);
  layout->set_wrap(Pango::WRAP_WORD_CHAR);
  layout->set_text(text(page_));
  auto context = get_style_context();
  // Taking the colour from the style context at each draw keeps the header in step with the theme
  // and the widget's state.
  const Gdk::RGBA color = context->get_color(context->get_state());
  cr->set_source_rgba(color.get_red(), color.get_green(), color.get_blue(), color.get_alpha());
  cr->move_to(0, kSpaceAbove);
  layout->show_in_cairo_context(cr);
  return true;
}

// ---- SearchResultListView ---------------------------------------------------------------------

SearchResultListView::SearchResultListView(const SearchResultList& entries, Callbacks callbacks)
    : entries_(entries), callbacks_(std::move(callbacks)) {
  set_name("search-result-list");
  nameScrollArea(*this, "Search Results");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  add(layout_);
  layout_.show();
  valueChanged_ = get_vadjustment()->signal_value_changed().connect([this] { place(); });
}

SearchResultListView::~SearchResultListView() {
  // The three callbacks capture this, so each is detached before the members go. The tick callback
  // can be removed only while the underlying GTK widget still exists.
  valueChanged_.disconnect();
  pendingPlace_.disconnect();
  if (animationTick_ != 0 && GTK_IS_WIDGET(gobj())) remove_tick_callback(animationTick_);
}

void SearchResultListView::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::ScrolledWindow::on_size_allocate(allocation);
  const int width = layout_.get_allocated_width();
  const int height = layout_.get_allocated_height();
  // An allocation with the same size ends here, so the resizes that place() itself causes do not
  // queue another placement.
  if (width == width_ && height == height_) return;
  const bool widthChanged = width != width_;
  width_ = width;
  height_ = height;
  // Runs after width_ is updated and before placement is queued, so entries measured anew in the
  // callback are the ones placed.
  if (widthChanged && callbacks_.onWidth) callbacks_.onWidth(width);
  // Children are moved and resized outside the allocation pass.
  schedulePlace();
}

void SearchResultListView::refresh() { schedulePlace(); }

void SearchResultListView::schedulePlace() {
  // Several requests before the next idle moment collapse into one placement.
  if (pendingPlace_.connected()) return;
  pendingPlace_ = Glib::signal_idle().connect(
      [this] {
        place();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

bool SearchResultListView::hasScrollPosition() const { return width_ > 0 && height_ > 0; }

double SearchResultListView::scrollOffset() const {
  return const_cast<SearchResultListView*>(this)->get_vadjustment()->get_value();
}

double SearchResultListView::viewportHeight() const { return height_; }

double SearchResultListView::clampOffset(double offset) const {
  // A list shorter than the view gives a maximum of 0, which keeps the bounds of the clamp in
  // order. With an extent of 2000 and a height of 500, offsets stop at 1500.
  const double maximum = std::max(0.0, entries_.measuredExtent() - height_);
  return std::clamp(offset, 0.0, maximum);
}

void SearchResultListView::jumpTo(double offset) {
  // A running animation would overwrite the new value at its next frame.
  if (animationTick_ != 0) {
    remove_tick_callback(animationTick_);
    animationTick_ = 0;
  }
  // The layout's size may lag behind the measurements: grow it first so the value holds.
  layout_.set_size(std::max(1, width_),
                   static_cast<unsigned>(std::ceil(entries_.measuredExtent())));
  get_vadjustment()->set_value(clampOffset(offset));
}

void SearchResultListView::animateTo(double offset, int durationMs) {
  if (animationTick_ != 0) remove_tick_callback(animationTick_);
  layout_.set_size(std::max(1, width_),
                   static_cast<unsigned>(std::ceil(entries_.measuredExtent())));
  const double from = scrollOffset();
  // The target is fixed here: measurements that change during the animation do not move it.
  const double to = clampOffset(offset);
  const gint64 startUs = g_get_monotonic_time();
  animationTick_ = add_tick_callback([this, from, to, startUs,
                                      durationMs](const Glib::RefPtr<Gdk::FrameClock>&) {
    // Progress follows the clock, not the number of frames, so dropped frames do not lengthen the
    // movement. For 200 ms, a frame 50,000 microseconds after the start has t = 0.25.
    const double t = std::min(1.0, (g_get_monotonic_time() - startUs) / (durationMs * 1000.0));
    get_vadjustment()->set_value(from + (to - from) * decelerate(t));
    if (t >= 1.0) {
      // Returning false removes the callback, so its id is cleared first. Otherwise isAnimating()
      // would stay true and a later jump would remove an id that is gone.
      animationTick_ = 0;
      return false;
    }
    return true;
  });
}

SearchResultTile* SearchResultListView::tileFor(int matchIndex) const {
  for (const auto& [tile, match] : tileMatch_) {
    // Tiles in the free pool keep their last match in tileMatch_, and only their being hidden
    // tells them from tiles in use.
    if (match == matchIndex && tile->get_visible()) return tile;
  }
  return nullptr;
}

void SearchResultListView::rebindTiles() {
  // Placing binds every shown entry afresh, from entries that may have changed since.
  place();
}

// Brings the widgets in line with the entries near the view in three steps: find the needed
// entries, return the other widgets to their pools, then bind and position one widget per needed
// entry. Afterwards shown_ holds exactly the needed entries.
void SearchResultListView::place() {
  // This call does the work of a queued one, so the queued one is dropped.
  pendingPlace_.disconnect();
  if (width_ <= 0) return;
  const double extent = entries_.measuredExtent();
  layout_.set_size(width_, static_cast<unsigned>(std::ceil(extent)));

  // What is in the view and half a view either side.
  const double value = scrollOffset();
  // With a height of 600 and an offset of 1000, entries between 700 and 1900 are kept.
  const double top = value - height_ / 2.0;
  const double bottom = value + height_ * 1.5;
  const auto& items = entries_.items();
  const auto& offsets = entries_.offsets();
  const auto& extents = entries_.extents();
  const int count = entries_.measuredCount();
  std::vector<int> needed;
  // An empty list is never asked for an entry. Indexes are added in ascending order, which the
  // binary search below depends on.
  for (int e = count == 0 ? 0 : entries_.entryAtOffset(std::max(0.0, top));
       e < count && offsets[e] < bottom; ++e) {
    needed.push_back(e);
  }

  // Entries that left the view, or whose kind changed, give their widgets back.
  std::map<int, Shown> kept;
  for (auto& [entry, shown] : shown_) {
    // The search comes first because shown_ may hold indexes from a longer list: only an entry
    // found in needed is sure to be a valid index into items. A negative item is a page header, so
    // -12 stands for page 12, and other items are match indexes.
    const bool wanted = std::binary_search(needed.begin(), needed.end(), entry) &&
                        (items[entry] < 0) == shown.isHeader;
    if (wanted) {
      kept.emplace(entry, shown);
      continue;
    }
    // The widget stays a child of the layout, so reuse needs no new put().
    shown.widget->hide();
    if (shown.isHeader) {
      freeHeaders_.push_back(static_cast<SearchPageHeader*>(shown.widget));
    } else {
      freeTiles_.push_back(static_cast<SearchResultTile*>(shown.widget));
    }
  }
  shown_ = std::move(kept);

  for (int e : needed) {
    const bool isHeader = items[e] < 0;
    auto it = shown_.find(e);
    if (it == shown_.end()) {
      Gtk::Widget* widget = nullptr;
      if (isHeader) {
        if (freeHeaders_.empty()) {
          auto* header = Gtk::make_managed<SearchPageHeader>();
          layout_.put(*header, 0, 0);
          freeHeaders_.push_back(header);
        }
        widget = freeHeaders_.back();
        freeHeaders_.pop_back();
      } else {
        if (freeTiles_.empty()) {
          auto* tile = Gtk::make_managed<SearchResultTile>();
          layout_.put(*tile, 0, 0);
          // No match has index -1, so the first binding of a new tile always counts as rebound.
          tileMatch_[tile] = -1;
          freeTiles_.push_back(tile);
        }
        widget = freeTiles_.back();
        freeTiles_.pop_back();
      }
      it = shown_.emplace(e, Shown{widget, isHeader}).first;
    }
    Gtk::Widget& widget = *it->second.widget;
    if (isHeader) {
      static_cast<SearchPageHeader&>(widget).setPage(-items[e], headerFont_);
    } else {
      auto& tile = static_cast<SearchResultTile&>(widget);
      int& bound = tileMatch_[&tile];
      const bool rebound = bound != items[e];
      bound = items[e];
      if (callbacks_.bindTile) callbacks_.bindTile(tile, items[e], rebound);
    }
    // An entry's extent includes the gap to the next one, which the widget must leave free.
    const int height = static_cast<int>(std::lround(extents[e] - SearchResultList::kGap));
    int requestedWidth = 0, requestedHeight = 0;
    widget.get_size_request(requestedWidth, requestedHeight);
    // Size and position are set only when they differ, as setting them makes GTK lay the list out
    // again, and this runs on every scroll step.
    if (requestedWidth != width_ || requestedHeight != height) {
      widget.set_size_request(width_, height);
    }
    const int y = static_cast<int>(std::lround(offsets[e]));
    if (layout_.child_property_y(widget).get_value() != y) layout_.move(widget, 0, y);
    widget.show();
  }
}

}  // namespace vv
