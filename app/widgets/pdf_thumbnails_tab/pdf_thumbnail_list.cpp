/*
 * Shows page thumbnails as a virtual list of equally sized group cards, running sideways or
 * downwards by the page distribution. A new size queues update(), which measures one card, works
 * out the range of groups around the view and binds, moves or frees cards to match. A scroll
 * change first judges the speed, then updates, then restarts a timer that prefetches when the list
 * rests. cards_, bound_ and placed_ are parallel, with one slot per card, and must grow together.
 * The list, its cards and their tiles share one renderer.
 */
#include "app/widgets/pdf_thumbnails_tab/pdf_thumbnail_list.h"

#include <glibmm/main.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

#include "app/toolkit/accessible_traits.h"
#include "app/widgets/pdf_thumbnails_tab/thumbnail_page_groups.h"

namespace vv {
namespace {

constexpr int kCardPadding = 8;
constexpr int kTileSpacing = 8;
// How long scrolling must rest before the entries just outside the view are rendered.
constexpr unsigned kRestMs = 120;

// The result is a fraction of the free width: 0 is left, 1 is right. Centre leaves the switch and
// gets 0.5.
double xalignFor(ThumbnailAlignment alignment) {
  switch (alignment) {
    case ThumbnailAlignment::centreLeft:
      return 0;
    case ThumbnailAlignment::centreRight:
      return 1;
    case ThumbnailAlignment::centre:
      break;
  }
  return 0.5;
}

}  // namespace

// ---- PdfThumbnailTile ---------------------------------------------------------------------

PdfThumbnailTile::PdfThumbnailTile(std::shared_ptr<PdfThumbnailRenderer> renderer,
                                   PdfThumbnailTap tap)
    : tap_(std::move(tap)), view_(std::move(renderer)) {
  set_relief(Gtk::RELIEF_NONE);
  set_focus_on_click(false);
  // Tiles beyond the group's size stay hidden whatever shows the list.
  set_no_show_all(true);
  get_style_context()->add_class("thumbnail-tile");
  // The width is left to the row, but the height is fixed. This keeps cards equally high whatever
  // their pages look like, which measure() relies on.
  view_.set_size_request(-1, kImageBoxHeight);
  add(view_);
  view_.show();
}

void PdfThumbnailTile::bind(int page, int groupSize, PdfPageDistribution distribution) {
  page_ = page;
  set_name("thumbnail-" + std::to_string(page));
  // Pages are counted from 1 here and from 0 in the view, so page 1 becomes index 0.
  view_.setPage(page - 1);
  view_.setHorizontalAlignment(
      xalignFor(thumbnailAlignmentForPage(distribution, page, groupSize)));
  set_tooltip_text("Page " + std::to_string(page));
}

void PdfThumbnailTile::on_clicked() {
  // page_ is 0 until the first bind(), so a tile without a page reports nothing. Calling an empty
  // tap function would throw.
  if (tap_ && page_ > 0) tap_(page_);
}

// Looks the border colour up again whenever the style changes, so it follows the theme. Themes
// that define neither named colour fall back to the button's own text colour.
void PdfThumbnailTile::on_style_updated() {
  Gtk::Button::on_style_updated();
  auto context = get_style_context();
  Gdk::RGBA border;
  if (!context->lookup_color("outline_variant", border) &&
      !context->lookup_color("on_background", border)) {
    border = context->get_color(context->get_state());
  }
  view_.setBorderColor(border);
}

// ---- PdfThumbnailGroupCard ----------------------------------------------------------------

PdfThumbnailGroupCard::PdfThumbnailGroupCard(std::shared_ptr<PdfThumbnailRenderer> renderer,
                                             PdfThumbnailTap tap)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      renderer_(std::move(renderer)),
      tap_(std::move(tap)),
      row_(Gtk::ORIENTATION_HORIZONTAL, kTileSpacing) {
  set_border_width(kCardPadding);
  // Free cards stay hidden whatever shows the list.
  set_no_show_all(true);
  // Visible tiles get equal widths, so a group of two splits the card in half.
  row_.set_homogeneous(true);
  row_.set_valign(Gtk::ALIGN_START);
  label_.get_style_context()->add_class("thumbnail-label");
  pack_start(row_, Gtk::PACK_SHRINK);
  pack_start(label_, Gtk::PACK_SHRINK);
  row_.show();
  label_.show();
}

// Tiles are added up to the largest group the card has shown and are never removed. A card that
// goes from two pages to one hides its second tile and keeps it for later.
void PdfThumbnailGroupCard::bind(const std::vector<int>& group,
                                 PdfPageDistribution distribution) {
  group_ = group;
  while (tiles_.size() < group.size()) {
    auto* tile = Gtk::make_managed<PdfThumbnailTile>(renderer_, tap_);
    row_.pack_start(*tile, Gtk::PACK_EXPAND_WIDGET);
    tiles_.push_back(tile);
  }
  for (size_t i = 0; i < tiles_.size(); ++i) {
    PdfThumbnailTile& tile = *tiles_[i];
    if (i < group.size()) {
      tile.bind(group[i], static_cast<int>(group.size()), distribution);
      tile.show();
    } else {
      tile.hide();
      // Index -1 is no page, so a hidden tile does not hold on to a page of the earlier group.
      tile.pageView().setPage(-1);
    }
  }
  label_.set_text(thumbnailGroupLabel(group));
}

void PdfThumbnailGroupCard::prefetch() {
  // Stops at the group's size, because tiles beyond it are hidden and have no page.
  for (size_t i = 0; i < tiles_.size() && i < group_.size(); ++i) tiles_[i]->pageView().prefetch();
}

// ---- PdfThumbnailList ---------------------------------------------------------------------

PdfThumbnailList::PdfThumbnailList(std::shared_ptr<PdfDocument> document,
                                   PdfPageDistribution distribution, PdfThumbnailTap tap,
                                   int64_t maxBytes, PdfImageCacheBudget* sharedBudget)
    : renderer_(std::make_shared<PdfThumbnailRenderer>(document, maxBytes, sharedBudget)),
      distribution_(distribution),
      tap_(std::move(tap)),
      horizontal_(distribution == PdfPageDistribution::horizontalSingle),
      groups_(thumbnailPageGroups(document ? document->pageCount() : 0, distribution)) {
  set_name("pdf-thumbnail-list");
  nameScrollArea(*this, "Thumbnails");
  set_policy(horizontal_ ? Gtk::POLICY_AUTOMATIC : Gtk::POLICY_NEVER,
             horizontal_ ? Gtk::POLICY_NEVER : Gtk::POLICY_AUTOMATIC);
  add(layout_);
  layout_.show();
  valueChanged_ = scrollAdjustment()->signal_value_changed().connect([this] {
    // The speed is judged before update(), so a hold is already in force when cards are bound to
    // new groups.
    noteSpeed();
    update();
    scheduleRestingPrefetch();
  });
}

PdfThumbnailList::~PdfThumbnailList() {
  // The handlers capture this and must not run once destruction has begun. The cards hold the
  // renderer too, so its outstanding work is cancelled explicitly and not left to the release of
  // this reference.
  valueChanged_.disconnect();
  pendingUpdate_.disconnect();
  restTimer_.disconnect();
  renderer_->cancelAll();
}

// The one place that picks the scrolling axis. Code that reads or sets the position through it
// works for both layouts.
Glib::RefPtr<Gtk::Adjustment> PdfThumbnailList::scrollAdjustment() const {
  auto* self = const_cast<PdfThumbnailList*>(this);
  return horizontal_ ? self->get_hadjustment() : self->get_vadjustment();
}

PdfThumbnailGroupCard* PdfThumbnailList::cardFor(size_t index) const {
  for (size_t i = 0; i < cards_.size(); ++i) {
    if (bound_[i] == static_cast<int>(index)) return cards_[i];
  }
  return nullptr;
}

void PdfThumbnailList::scrollToGroup(size_t index) {
  // In the horizontal layout the pitch is 160 + 8 = 168, so group 5 starts at 840. The pitch is
  // right only after measure() has run, since the extent is 0 until then.
  scrollAdjustment()->set_value(static_cast<double>(index) * entryPitch());
}

void PdfThumbnailList::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::ScrolledWindow::on_size_allocate(allocation);
  const int width = layout_.get_allocated_width();
  const int height = layout_.get_allocated_height();
  // Comparing sizes keeps the resizes made by update() from queueing further updates without end.
  if (width != viewWidth_ || height != viewHeight_) {
    viewWidth_ = width;
    viewHeight_ = height;
    // Cards are moved and resized outside the allocation pass.
    scheduleUpdate();
  }
}

bool PdfThumbnailList::on_scroll_event(GdkEventScroll* event) {
  // A wheel turns only up and down: in the sideways list it moves the list sideways.
  if (horizontal_) {
    double dx = 0, dy = 0;
    if (event->direction == GDK_SCROLL_SMOOTH) {
      dx = event->delta_x;
      dy = event->delta_y;
    } else if (event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_DOWN) {
      dy = event->direction == GDK_SCROLL_DOWN ? 1 : -1;
    }
    // Only a purely vertical turn is redirected. A touchpad movement with a sideways part goes to
    // GTK's own handling below.
    if (dx == 0 && dy != 0) {
      auto adjustment = get_hadjustment();
      // The step GTK takes for one notch.
      const double step = std::pow(adjustment->get_page_size(), 2.0 / 3.0);
      adjustment->set_value(std::clamp(adjustment->get_value() + dy * step,
                                       adjustment->get_lower(),
                                       adjustment->get_upper() - adjustment->get_page_size()));
      // The event ends here, so the base class does not handle it as well.
      return true;
    }
  }
  return Gtk::ScrolledWindow::on_scroll_event(event);
}

void PdfThumbnailList::on_unmap() {
  // Closing the popover or leaving the tab: nothing more needs rendering for now.
  restTimer_.disconnect();
  Gtk::ScrolledWindow::on_unmap();
}

void PdfThumbnailList::scheduleUpdate() {
  // One queued update serves all requests made before it runs.
  if (pendingUpdate_.connected()) return;
  pendingUpdate_ = Glib::signal_idle().connect(
      [this] {
        update();
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE);
}

void PdfThumbnailList::noteSpeed() {
  // Pages that cross the view in under a quarter of a second cannot be seen: their renders would
  // only take the processor from the frames. Rendering resumes when the list slows or rests.
  const gint64 now = g_get_monotonic_time();
  const double value = scrollAdjustment()->get_value();
  // Zero marks the first change after a rest, which has nothing to compare with and only sets the
  // baseline. Requiring a later time also avoids a division by zero.
  if (lastChangeUs_ != 0 && now > lastChangeUs_) {
    const double pixelsPerSecond = std::abs(value - lastValue_) * 1e6 / (now - lastChangeUs_);
    const double page = horizontal_ ? viewWidth_ : viewHeight_;
    // The limit is four view lengths a second. In a view 800 pixels high that is 3200 pixels a
    // second, so 100 pixels in 16,000 microseconds, or 6250 a second, holds the renders.
    renderer_->setHeld(pixelsPerSecond > page * 4);
  }
  lastChangeUs_ = now;
  lastValue_ = value;
}

void PdfThumbnailList::scheduleRestingPrefetch() {
  // Each scroll change restarts the wait, so the handler runs only after 120 ms without one.
  restTimer_.disconnect();
  restTimer_ = Glib::signal_timeout().connect(
      [this] {
        // The hold is lifted first, so that the retry and the prefetch below are not made under
        // it.
        renderer_->setHeld(false);
        // Without this the pause would count as scrolling time and make the next movement look
        // slower than it is.
        lastChangeUs_ = 0;
        renderer_->retryRejected();
        for (size_t i = 0; i < cards_.size(); ++i) {
          if (bound_[i] >= 0) cards_[i]->prefetch();
        }
        return false;
      },
      kRestMs);
}

void PdfThumbnailList::measure() {
  // Every entry has the extent of any card: tiles are a fixed height, labels one line.
  const int across = horizontal_ ? kHorizontalEntryWidth : std::max(1, viewWidth_);
  // The last result stands while the width is the same. The sideways layout has a fixed width and
  // so measures once, while the downward one measures again when the view's width changes.
  if (entryExtent_ > 0 && measuredAcross_ == across) return;
  if (cards_.empty()) {
    auto* card = Gtk::make_managed<PdfThumbnailGroupCard>(renderer_, tap_);
    layout_.put(*card, 0, 0);
    // The caller must make sure there is at least one group. The probe joins the slots as unbound,
    // so update() can use it like any free card.
    card->bind(groups_.front(), distribution_);
    cards_.push_back(card);
    bound_.push_back(-1);
    placed_.emplace_back();
  }
  // A hidden widget measures nothing: the probe shows (a free card is hidden again by update).
  cards_.front()->show();
  int minimum = 0, natural = 0;
  cards_.front()->get_preferred_height_for_width(across, minimum, natural);
  if (natural <= 0) return;
  measuredAcross_ = across;
  // Sideways, the entry is 160 wide and the measured height lies across the scroll direction.
  // Downwards, the measured height is the entry's extent and the width lies across.
  entryExtent_ = horizontal_ ? kHorizontalEntryWidth : natural;
  crossExtent_ = horizontal_ ? natural : across;
}

// Groups that stay in range keep their card without being bound again, and a card is built only
// when no free one is left. Nothing happens before the view has a size, as the first allocation
// queues another call.
void PdfThumbnailList::update() {
  pendingUpdate_.disconnect();
  if (groups_.empty() || viewWidth_ <= 0 || viewHeight_ <= 0) return;
  measure();
  if (entryExtent_ <= 0) return;
  const double pitch = entryPitch();
  const size_t count = groups_.size();
  // There is one gap fewer than there are entries: 10 entries of 260 take 2600 + 72 = 2672.
  const double length = count * entryExtent_ + (count - 1) * kGap;
  const guint along = static_cast<guint>(std::ceil(length));
  const guint width = horizontal_ ? along : static_cast<guint>(viewWidth_);
  const guint height = horizontal_ ? static_cast<guint>(viewHeight_) : along;
  guint oldWidth = 0, oldHeight = 0;
  layout_.get_size(oldWidth, oldHeight);
  if (width != oldWidth || height != oldHeight) layout_.set_size(width, height);

  // The entries in view and one view length either side of it.
  auto adjustment = scrollAdjustment();
  const double page = horizontal_ ? viewWidth_ : viewHeight_;
  const double start = adjustment->get_value() - page;
  const double end = adjustment->get_value() + 2 * page;
  // With a view of 800, an offset of 1600 and a pitch of 268, the range runs from 800 to 3200,
  // which is groups 2 to 11. The ends are held within the groups that exist.
  const int first = std::max(0, static_cast<int>(std::floor(start / pitch)));
  const int last = std::min(static_cast<int>(count) - 1, static_cast<int>(std::floor(end / pitch)));

  // Cards whose group left the range become free; each group in range keeps or gets one.
  std::vector<size_t> free;
  std::vector<bool> shown(count > 0 ? static_cast<size_t>(last - first + 1) : 0, false);
  for (size_t i = 0; i < cards_.size(); ++i) {
    if (bound_[i] >= first && bound_[i] <= last) {
      shown[bound_[i] - first] = true;
    } else {
      free.push_back(i);
    }
  }
  for (int group = first; group <= last; ++group) {
    size_t slot;
    if (shown[group - first]) {
      // The search succeeds because the flag was set from this same vector. Free slots still carry
      // their old group here, but those groups are out of range and cannot match.
      slot = static_cast<size_t>(std::find(bound_.begin(), bound_.end(), group) - bound_.begin());
    } else {
      if (free.empty()) {
        auto* card = Gtk::make_managed<PdfThumbnailGroupCard>(renderer_, tap_);
        layout_.put(*card, 0, 0);
        cards_.push_back(card);
        bound_.push_back(-1);
        placed_.emplace_back();
        // The new card goes through the free list, so new and reused cards are bound by the same
        // lines below.
        free.push_back(cards_.size() - 1);
      }
      slot = free.back();
      free.pop_back();
      bound_[slot] = group;
      cards_[slot]->bind(groups_[group], distribution_);
    }
    PdfThumbnailGroupCard& card = *cards_[slot];
    const int along = static_cast<int>(std::lround(group * pitch));
    // Sideways, a card is centred in the height: 280 in a view of 600 starts at 160. A card taller
    // than the view starts at 0.
    const Placement placement =
        horizontal_ ? Placement{along, std::max(0, static_cast<int>((viewHeight_ - crossExtent_) / 2)),
                                kHorizontalEntryWidth}
                    : Placement{0, along, viewWidth_};
    // Moving a child re-lays the list out even where it stays: only cards that moved are moved.
    if (placement != placed_[slot]) {
      placed_[slot] = placement;
      card.set_size_request(placement.width, -1);
      layout_.move(card, placement.x, placement.y);
    }
    card.show();
  }
  // What is left was not needed. Marking the slots -1 hides them from cardFor() and the resting
  // prefetch, and their tiles let go of their pages.
  for (size_t slot : free) {
    bound_[slot] = -1;
    cards_[slot]->hide();
    for (PdfThumbnailTile* tile : cards_[slot]->tiles()) tile->pageView().setPage(-1);
  }
}

}  // namespace vv
