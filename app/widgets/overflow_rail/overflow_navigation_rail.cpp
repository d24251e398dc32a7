/*
 * Shows a vertical rail of as many destinations as fit its height, with the rest in a menu behind
 * a "More" entry and a toggle at the bottom. update() stores the configuration, measures the
 * labels and rebuilds the entries; on_size_allocate() works out how many fit and posts
 * applyLayout() when that changes. Both paths end in reconfigureEntries(), which decides what is
 * visible and selected, and in a posted pass that reports which widget holds the focus for each
 * destination. Choices from an entry or from the menu reach the same onDestinationSelected
 * callback, after the menu has been told to close. Posted tasks and menu callbacks hold a weak
 * reference to alive_ and do nothing once it has expired.
 */
#include "app/widgets/overflow_rail/overflow_navigation_rail.h"

#include <glibmm/main.h>

#include <algorithm>
#include <cmath>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/icon/material_icon.h"
#include "app/widgets/overflow_rail/overflow_rail_menu.h"
#include "app/widgets/rail_toggle/navigation_rail_toggle_button.h"

namespace vv {
namespace {

constexpr double kMenuMargin = 8;

// The menu's top start corner at `anchor`; a menu that does not fit below is moved up (never
// flipped), and shrunk when taller than the area.
Rect besidePlacement(const Rect& area, const Rect& anchor, Size natural, bool rightToLeft) {
  const double width = std::min(natural.width, area.width - 2 * kMenuMargin);
  const double height = std::min(natural.height, area.height - 2 * kMenuMargin);
  double x = rightToLeft ? anchor.x - width : anchor.x;
  // When the width fills the area both bounds coincide; the max keeps rounding from pushing the
  // upper one below the lower, which std::clamp does not allow.
  x = std::clamp(x, area.x + kMenuMargin,
                 std::max(area.x + kMenuMargin, area.right() - kMenuMargin - width));
  double y = std::min(anchor.y, area.bottom() - kMenuMargin - height);
  y = std::max(y, area.y + kMenuMargin);
  return {x, y, width, height};
}

}  // namespace

OverflowNavigationRail::OverflowNavigationRail(OverflowNavigationRailConfig config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      config_(std::move(config)),
      scheduler_(config_.scheduler ? *config_.scheduler : Scheduler::instance()),
      content_(Gtk::ORIENTATION_VERTICAL),
      entriesBox_(Gtk::ORIENTATION_VERTICAL),
      more_(config_.moreLabel, config_.tooltipTheme, scheduler_) {
  set_name("overflow-navigation-rail");
  content_.get_style_context()->add_class(css::kNavigationRail);
  entriesBox_.set_margin_top(static_cast<int>(RailLayout::kPadding));
  content_.pack_start(entriesBox_, Gtk::PACK_SHRINK);
  measure_.get_style_context()->add_class(std::string(textRoleCssClass(TextRole::labelMedium)));
  // This label is never shown. It lends measure() a Pango context with the font of the entries'
  // text style, and no_show_all keeps the show_all() below from revealing it.
  measure_.set_no_show_all(true);
  content_.pack_start(measure_, Gtk::PACK_SHRINK);
  more_.set_no_show_all(true);
  more_.set_name("overflow-navigation-rail-more-entry");
  more_.signalActivated().connect([this](bool byKeyboard) { onMoreActivated(byKeyboard); });
  // Packed from the end, "More" stays below the entries even though rebuild() adds those later
  // from the start.
  entriesBox_.pack_end(more_, Gtk::PACK_SHRINK);
  auto* moreIcon = Gtk::make_managed<MaterialIcon>(kMoreIcon, 24);
  moreIcon->set_name(kMoreKey);
  more_.setIcon(moreIcon);
  add(content_);
  content_.show_all();
  update(config_);
}

OverflowNavigationRail::~OverflowNavigationRail() {
  *alive_ = false;
  // Disconnected before the route closes, so onMenuClosed() does not run on a rail that is being
  // destroyed. The web view cover it would have released is released by hand below.
  menuClosed_.disconnect();
  if (menuRoute_) {
    std::shared_ptr<Route> route = std::move(menuRoute_);
    route->close();
  }
  if (auto release = std::exchange(releaseCover_, nullptr)) release();
}

void OverflowNavigationRail::update(OverflowNavigationRailConfig config) {
  if (&config != &config_) config_ = std::move(config);
  measure();
  rebuild();
}

// ---- Metrics and layout --------------------------------------------------------------------

void OverflowNavigationRail::measure() {
  double widest = 0, tallest = 0;
  auto note = [&](const std::string& text) {
    auto layout = measure_.create_pango_layout(text);
    int w = 0, h = 0;
    layout->get_pixel_size(w, h);
    widest = std::max(widest, static_cast<double>(w));
    tallest = std::max(tallest, static_cast<double>(h));
  };
  for (const auto& destination : config_.destinations) note(destination.label);
  for (const std::string* text :
       {&config_.moreLabel, &config_.expandLabel, &config_.collapseLabel}) {
    note(*text);
  }
  metrics_ = RailMetrics::of(widest, tallest, config_.extended);
}

std::vector<bool> OverflowNavigationRail::groupStarts() const {
  std::vector<bool> starts;
  starts.reserve(config_.destinations.size());
  for (const auto& destination : config_.destinations) starts.push_back(destination.startsGroup);
  return starts;
}

void OverflowNavigationRail::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int contentMinimum = 0;
  content_.get_preferred_height(contentMinimum, natural);
  minimum = 0;  // below its minimum the rail cuts its top off instead of growing
}

// Requests for a known width must report the same zero minimum, or a parent using this mode would
// refuse to make the rail shorter than its content.
void OverflowNavigationRail::get_preferred_height_for_width_vfunc(int width, int& minimum,
                                                                  int& natural) const {
  int contentMinimum = 0;
  content_.get_preferred_height_for_width(width, contentMinimum, natural);
  minimum = 0;
}

void OverflowNavigationRail::on_size_allocate(Gtk::Allocation& allocation) {
  const double height = allocation.get_height();
  // Computed on each allocation, but layout_ keeps its old value while a change is pending, so it
  // goes on matching the entries actually shown.
  const RailLayout next = RailLayout::compute(groupStarts(), metrics_, {}, height);
  const bool changed = !layoutKnown_ || next.visibleCount != layout_.visibleCount ||
                       next.hasOverflow != layout_.hasOverflow;
  lastHeight_ = height;
  if (changed) {
    // Showing and hiding entries inside a layout pass would re-enter it: after this pass.
    if (!layoutPending_) {
      layoutPending_ = true;
      std::weak_ptr<bool> alive = alive_;
      // However many allocations arrive before this runs, one task is posted, and applyLayout()
      // computes from the latest lastHeight_. The pending flag is cleared first, so an allocation
      // caused by applyLayout() can post again.
      scheduler_.post([this, alive] {
        if (alive.expired()) return;
        layoutPending_ = false;
        applyLayout();
      });
    }
  } else {
    // The same entries stay visible, so no widget needs showing or hiding and the new positions
    // can be taken over at once.
    layout_ = next;
  }
  // The rail keeps at least its own minimum height, bottom-aligned: the toggle stays visible.
  int contentMinimum = 0, contentNatural = 0;
  content_.get_preferred_height_for_width(allocation.get_width(), contentMinimum, contentNatural);
  // With 300 allocated and a content minimum of 360, the column is 360 high and starts 60 above
  // the rail's top. The bottom edges still meet, so the overhang is lost at the top.
  const int contentHeight = std::max(allocation.get_height(), contentMinimum);
  Gtk::Allocation column(allocation.get_x(),
                         allocation.get_y() + allocation.get_height() - contentHeight,
                         allocation.get_width(), contentHeight);
  // The box's own style node must be allocated too, or GTK warns on every frame that it draws a
  // node without a size: it takes the content's column, and the rail keeps its own rectangle.
  Gtk::Box::on_size_allocate(column);
  content_.size_allocate(column);
  // Has to follow the base class call, which recorded the taller column as this widget's
  // allocation.
  set_allocation(allocation);
  set_clip(allocation);
}

// The content can reach above the rail's top edge, so drawing is clipped to the rail's own
// rectangle; otherwise the overhang would paint over whatever lies above.
bool OverflowNavigationRail::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cr->rectangle(0, 0, get_allocated_width(), get_allocated_height());
  cr->clip();
  return Gtk::Box::on_draw(cr);
}

void OverflowNavigationRail::on_style_updated() {
  Gtk::Box::on_style_updated();
  const RailMetrics before = metrics_;
  measure();
  // A style change that leaves these sizes alone needs no rebuild; the fresh metrics are kept
  // either way.
  if (before.extendedWidth != metrics_.extendedWidth ||
      before.destinationHeight != metrics_.destinationHeight) {
    rebuild();
  }
}

// Runs from the scheduler, outside any layout pass, so it may show and hide entries. When
// everything fits again, "More" disappears and its menu is closed with it.
void OverflowNavigationRail::applyLayout() {
  if (lastHeight_ >= 0) {
    layout_ = RailLayout::compute(groupStarts(), metrics_, {}, lastHeight_);
    layoutKnown_ = true;
  }
  reconfigureEntries();
  if (layoutKnown_ && !layout_.hasOverflow && isMenuOpen()) closeMenu();
  scheduleFocusNodeResolution();
}

// ---- Building ------------------------------------------------------------------------------

void OverflowNavigationRail::rebuild() {
  const size_t count = config_.destinations.size();
  // Entries are reused as long as the number of destinations stays the same. Their handlers hold
  // just an index and look the callback up in config_ when activated, so a new configuration takes
  // effect without reconnecting.
  if (entries_.size() != count) {
    for (auto& entry : entries_) entriesBox_.remove(*entry);
    entries_.clear();
    // The map points at the widgets just destroyed. Were it kept, a new entry at the same address
    // would look already reported and its callback would be skipped.
    reportedFocusNodes_.clear();
    for (size_t i = 0; i < count; ++i) {
      auto entry = std::make_unique<RailEntry>(config_.destinations[i].label, config_.tooltipTheme,
                                               scheduler_);
      // Visibility belongs to reconfigureEntries(); a show_all() from a parent must not bring
      // hidden entries back.
      entry->set_no_show_all(true);
      const int index = static_cast<int>(i);
      entry->signalActivated().connect(
          [this, index](bool byKeyboard) { onEntryActivated(index, byKeyboard); });
      entriesBox_.pack_start(*entry, Gtk::PACK_SHRINK);
      entries_.push_back(std::move(entry));
    }
  }
  for (size_t i = 0; i < count; ++i) entries_[i]->setLabel(config_.destinations[i].label);
  rebuildToggle();
  // Rounded up, so a fractional width does not cut into the widest label.
  content_.set_size_request(static_cast<int>(std::ceil(config_.extended ? metrics_.extendedWidth
                                                                        : metrics_.collapsedWidth)),
                            -1);
  // No allocation has happened while lastHeight_ is negative. layoutKnown_ then stays false, and
  // reconfigureEntries() shows all the entries without "More".
  if (lastHeight_ >= 0) {
    layout_ = RailLayout::compute(groupStarts(), metrics_, {}, lastHeight_);
    layoutKnown_ = true;
  }
  reconfigureEntries();
  if (layoutKnown_ && !layout_.hasOverflow && isMenuOpen()) {
    std::weak_ptr<bool> alive = alive_;
    // The layout may change or the menu may close before the task runs, so both are checked again
    // inside it.
    scheduler_.post([this, alive] {
      if (!alive.expired() && !layout_.hasOverflow && isMenuOpen()) closeMenu();
    });
  }
  scheduleFocusNodeResolution();
}

void OverflowNavigationRail::reconfigureEntries() {
  const int count = static_cast<int>(config_.destinations.size());
  const int visible = layoutKnown_ ? layout_.visibleCount : count;
  const bool overflow = layoutKnown_ && layout_.hasOverflow;
  const std::optional<int> selected = railSelectedIndex();
  for (int i = 0; i < count; ++i) {
    const OverflowNavigationRailDestination& destination = config_.destinations[i];
    RailEntry& entry = *entries_[i];
    const bool isSelected = selected == i;
    // The first destination gets no gap even when it starts a group, as there is nothing above to
    // separate it from.
    const double gap = i > 0 && destination.startsGroup ? RailLayout::kGroupGap : 0;
    entry.configure(metrics_, config_.extended, gap, destination.tooltip);
    // The icon is made anew when it is missing, when the selection flips or when its key changes.
    // A different factory under an unchanged iconKey is therefore not picked up. This test reads
    // the entry's old selection, so it has to stay ahead of setSelected().
    if (entry.icon() == nullptr || entry.isSelected() != isSelected ||
        entry.iconKey() != destination.iconKey) {
      const RailIconFactory& factory =
          isSelected && destination.selectedIcon ? destination.selectedIcon : destination.icon;
      if (factory) entry.setIcon(factory(), destination.iconKey);
    }
    entry.setSelected(isSelected);
    entry.set_visible(i < visible);
  }
  more_.setLabel(config_.moreLabel);
  more_.configure(metrics_, config_.extended, 0, config_.moreLabel);
  // The slot just after the visible entries stands for "More": with 4 of 7 destinations visible, a
  // rail index of 4 highlights it.
  more_.setSelected(overflow && selected == visible);
  more_.set_visible(overflow);
}

void OverflowNavigationRail::rebuildToggle() {
  // The line breaks keep neighbouring texts apart, so moving a character from one label to the
  // next still counts as a change. If neither the texts nor the extended state changed, the
  // present toggle is kept.
  const std::string labels = config_.expandLabel + "\n" + config_.collapseLabel + "\n" +
                             config_.toggleTooltip + "\n" + config_.toggleKey;
  if (toggle_ && toggleExtended_ == config_.extended && toggleLabels_ == labels) return;
  if (toggle_) {
    // The old toggle may be the one whose press led here: let it finish its handler first.
    content_.remove(*toggle_);
    auto* old = toggle_.release();
    Glib::signal_idle().connect_once([old] { delete old; });
  }
  toggleExtended_ = config_.extended;
  toggleLabels_ = labels;
  // A replaced toggle is deleted from an idle callback and can outlive the rail, so its handler
  // must check before using `this`.
  std::weak_ptr<bool> alive = alive_;
  toggle_ = std::make_unique<NavigationRailToggleButton>(
      config_.extended ? kCollapseIcon : kExpandIcon,
      config_.extended ? config_.collapseLabel : config_.expandLabel, config_.toggleTooltip,
      [this, alive] {
        if (alive.expired()) return;
        closeMenu();
        if (config_.onToggleExtended) config_.onToggleExtended();
      });
  toggle_->set_name(config_.toggleKey);
  toggle_->setExtension(config_.extended ? 1.0 : 0.0);
  toggle_->set_halign(Gtk::ALIGN_START);
  toggle_->set_valign(Gtk::ALIGN_END);
  toggle_->set_margin_bottom(static_cast<int>(RailLayout::kPadding));
  content_.pack_end(*toggle_, Gtk::PACK_EXPAND_WIDGET);
  toggle_->show();
}

std::optional<int> OverflowNavigationRail::railSelectedIndex() const {
  const int count = static_cast<int>(config_.destinations.size());
  // Before the first layout every destination counts as visible, so none is mapped to "More".
  return vv::railSelectedIndex(config_.selectedIndex, count,
                               layoutKnown_ ? layout_.visibleCount : count);
}

// ---- Choosing ------------------------------------------------------------------------------

void OverflowNavigationRail::onEntryActivated(int index, bool) {
  closeMenu();
  if (config_.onDestinationSelected) config_.onDestinationSelected(index);
}

void OverflowNavigationRail::onMoreActivated(bool byKeyboard) {
  // A second activation of "More" closes the menu instead of stacking another one.
  if (isMenuOpen()) {
    closeMenu();
    return;
  }
  openedByKeyboard_ = byKeyboard;
  openMenu();
}

double OverflowNavigationRail::railWidth() const {
  // GTK reports a width of 1 for a widget that has not been allocated yet; the measured width
  // stands in until then.
  const double width = get_allocated_width();
  if (std::isfinite(width) && width > 1) return width;
  return config_.extended ? metrics_.extendedWidth : metrics_.collapsedWidth;
}

void OverflowNavigationRail::openMenu() {
  RouteOverlay* overlay = RouteOverlay::maybeOf(*this);
  // Without an overlay around the rail there is nowhere to push the menu, so "More" does nothing.
  if (overlay == nullptr) return;
  std::weak_ptr<bool> alive = alive_;
  auto* menu = Gtk::make_managed<OverflowRailMenu>(config_.destinations, layout_.visibleCount,
                                                   config_.selectedIndex, openedByKeyboard_,
                                                   [this, alive](int index) {
                                                     if (alive.expired()) return;
                                                     // Closing may destroy the menu along with this
                                                     // closure, so the callback is copied to a local
                                                     // first and nothing captured is touched after
                                                     // closeMenu().
                                                     auto select = config_.onDestinationSelected;
                                                     closeMenu();
                                                     if (select) select(index);
                                                   });
  // Beside the rail, at the top edge of "More" (the content may sit above a cut-off top).
  int x = 0, y = 0;
  translate_coordinates(*overlay, 0, 0, x, y);
  // Negative when the content overhangs the top. With the rail at y = 40, an offset of -60 and a
  // menuTop of 300, the anchor lies at 280, level with "More" as drawn.
  const double contentOffset = content_.get_allocation().get_y() - get_allocation().get_y();
  const bool rtl = get_direction() == Gtk::TEXT_DIR_RTL;
  // The menu opens from the rail's inner edge: its right edge normally, its left edge when the
  // direction is right to left.
  const double side = rtl ? x + get_allocated_width() - railWidth() : x + railWidth();
  const Rect anchor{side, y + contentOffset + layout_.menuTop, 0, 0};
  RouteOptions options;
  options.barrier = RouteBarrier::transparent;
  // The anchor is captured by value, so the menu keeps to the spot where it opened even if the
  // rail is laid out again meanwhile.
  options.placement = [anchor, rtl](const Rect& area, Size natural) {
    return besidePlacement(area, anchor, natural, rtl);
  };
  options.name = "overflow-navigation-rail-menu";

  if (auto release = std::exchange(releaseCover_, nullptr)) release();
  WebViewCover& covers = config_.webViewCover ? *config_.webViewCover : WebViewCover::instance();
  // The returned function ends the cover. It is kept until onMenuClosed() or the destructor calls
  // it; std::exchange empties the field first, so it runs once.
  releaseCover_ = covers.cover();
  menu_ = menu;
  menuRoute_ = overlay->push(*menu, options);
  menuClosed_ = menuRoute_->signalClosed().connect([this, alive] {
    if (!alive.expired()) onMenuClosed();
  });
}

void OverflowNavigationRail::closeMenu() {
  if (!menuRoute_) return;
  // onMenuClosed() resets menuRoute_ and may run from within close(); the local copy keeps the
  // route alive until the call returns.
  std::shared_ptr<Route> route = menuRoute_;
  route->close();
}

void OverflowNavigationRail::onMenuClosed() {
  menuClosed_.disconnect();
  menuRoute_.reset();
  menu_ = nullptr;
  if (auto release = std::exchange(releaseCover_, nullptr)) release();
}

// ---- Focus nodes ---------------------------------------------------------------------------

void OverflowNavigationRail::scheduleFocusNodeResolution() {
  if (focusResolutionPending_) return;
  focusResolutionPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  scheduler_.post([this, alive] {
    if (alive.expired()) return;
    focusResolutionPending_ = false;
    resolveFocusNodes();
  });
}

void OverflowNavigationRail::resolveFocusNodes() {
  if (!layoutKnown_) return;
  const int count = static_cast<int>(config_.destinations.size());
  // Destinations that are gone or have lost their callback are forgotten, so a callback added
  // later is told its widget again.
  for (auto it = reportedFocusNodes_.begin(); it != reportedFocusNodes_.end();) {
    const bool kept = it->first < count && config_.destinations[it->first].onFocusNodeResolved;
    it = kept ? std::next(it) : reportedFocusNodes_.erase(it);
  }
  for (int i = 0; i < count; ++i) {
    const auto& callback = config_.destinations[i].onFocusNodeResolved;
    if (!callback) continue;
    // A hidden destination is represented by "More". If the visible count drops from 5 to 3,
    // destinations 3 and 4 are reported again with that widget, while 0 to 2 keep theirs and are
    // not called.
    Gtk::Widget* node = i < layout_.visibleCount ? static_cast<Gtk::Widget*>(entries_[i].get())
                                                 : static_cast<Gtk::Widget*>(&more_);
    auto [slot, inserted] = reportedFocusNodes_.try_emplace(i, node);
    if (!inserted && slot->second == node) continue;
    // Recorded before the call, so the map already holds the new widget while the callback runs.
    slot->second = node;
    callback(*node);
  }
}

}  // namespace vv
