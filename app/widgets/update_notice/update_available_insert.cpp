/*
 * Draws the update tab and slides it in and out over the title bar. A controller notification
 * reaches sync(), which starts a slide when the visibility has changed; each frame then updates
 * progress_ and has the parent lay out again. The overlay's placeInsert() turns that progress into
 * a vertical offset, so the tab never moves itself. A click or an accessible press opens the
 * update dialog while the notice is shown.
 */
#include "app/widgets/update_notice/update_available_insert.h"

#include <glibmm/markup.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/controllers/update_notice/update_notice_controller.h"
#include "app/theme/app_theme.h"
#include "app/toolkit/accessible_traits.h"
#include "app/widgets/download_status/theme_color.h"
#include "app/widgets/update_notice/update_available_dialog.h"

namespace vv {
namespace {

constexpr int kPaddingX = 16;
constexpr int kPaddingTop = 2;
constexpr int kPaddingBottom = 3;
// Room below the tab for its shadow (elevation 2).
constexpr int kShadow = 3;

// Fast at first, slow at the end: halfway through the time, t = 0.5 gives 0.875 of the way.
double easeOutCubic(double t) { return 1.0 - std::pow(1.0 - t, 3); }

// Formats a colour for Pango markup. The mask drops the alpha byte, so 0xFF00AB12 becomes
// "#00AB12"; the eight chars hold the hash, six digits and the terminating zero.
std::string hex(Argb color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(color & 0xFFFFFFu));
  return text;
}

}  // namespace

UpdateAvailableInsert::UpdateAvailableInsert(UpdateNoticeController& controller,
                                             std::shared_ptr<UrlLauncher> launcher)
    : Glib::ObjectBase("VvUpdateAvailableInsert"),
      controller_(controller),
      launcher_(std::move(launcher)) {
  set_name("update-available-insert");
  // A button to screen readers, pressed as a click presses it.
  installAccessibleTraits(*this);
  setAccessibleRole(*this, ATK_ROLE_PUSH_BUTTON);
  setAccessiblePress(*this, [this] {
    if (shown_) showUpdateAvailableDialog(*this, controller_, launcher_);
  });
  add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_START);
  get_accessible()->set_name("A new version is available. Click here to download it");
  // A starting scheme that suits a light theme; on_style_updated() swaps it when the theme around
  // the tab is dark.
  scheme_ = ColorScheme::fromSeed(kAppSeedColor, Brightness::dark);
  controllerConnection_ = controller_.addListener([this] { sync(); });
  // A notice that is already due at construction starts fully in place, without a slide.
  shown_ = controller_.isNoticeVisible();
  progress_ = shown_ ? 1 : 0;
}

UpdateAvailableInsert::~UpdateAvailableInsert() {
  controllerConnection_.disconnect();
  // The tick callback captures this, so it must not outlive the object. The type check covers the
  // case where the underlying GTK widget is already gone.
  if (tick_ != 0 && GTK_IS_WIDGET(gobj())) remove_tick_callback(tick_);
}

void UpdateAvailableInsert::on_style_updated() {
  Gtk::DrawingArea::on_style_updated();
  // The opposite brightness of the theme around it.
  const Brightness brightness = showsDarkTheme(*this) ? Brightness::light : Brightness::dark;
  if (brightness != scheme_.brightness) {
    scheme_ = ColorScheme::fromSeed(kAppSeedColor, brightness);
    queue_draw();
  }
  // The cached layout carries the scheme's colours in its markup, so it has to be rebuilt after a
  // change of scheme.
  layout_.reset();  // the font may have changed too
  queue_resize();
}

// Returns the cached layout or builds it. The size functions are const while creating a Pango
// layout is not, hence the cast and the mutable cache.
Glib::RefPtr<Pango::Layout> UpdateAvailableInsert::textLayout() const {
  if (layout_) return layout_;
  auto layout = const_cast<UpdateAvailableInsert*>(this)->create_pango_layout("");
  Pango::FontDescription font = layout->get_context()->get_font_description();
  font.set_absolute_size(11 * PANGO_SCALE);
  layout->set_font_description(font);
  layout->set_alignment(Pango::ALIGN_CENTER);
  pango_layout_set_line_spacing(layout->gobj(), 1.2f);
  layout->set_markup("<span weight=\"bold\" foreground=\"" + hex(scheme_.primary) +
                     "\">A new version is available</span>\n<span foreground=\"" +
                     hex(scheme_.onSurface) + "\">Click here to download it</span>");
  layout_ = layout;
  return layout;
}

void UpdateAvailableInsert::get_preferred_width_vfunc(int& minimum, int& natural) const {
  int width = 0, height = 0;
  textLayout()->get_pixel_size(width, height);
  // The shadow spreads to both sides, so its room is counted twice here but once in the height, as
  // the tab is flush with the top. A text of 200 by 30 asks for 238 by 38.
  minimum = natural = width + 2 * kPaddingX + 2 * kShadow;
}

void UpdateAvailableInsert::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int width = 0, height = 0;
  textLayout()->get_pixel_size(width, height);
  minimum = natural = height + kPaddingTop + kPaddingBottom + kShadow;
}

bool UpdateAvailableInsert::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (progress_ <= 0) return true;
  const double width = get_allocated_width() - 2 * kShadow;
  const double height = get_allocated_height() - kShadow;
  const double x0 = kShadow;
  // Traces the tab with square top corners and rounded bottom ones. `grow` pushes the sides and
  // the bottom outwards but leaves the top edge at 0.
  auto tab = [&](double inset, double grow) {
    const double r = kCornerRadius;
    const double left = x0 + inset - grow, right = x0 + width - inset + grow;
    const double bottom = height + grow;
    cr->begin_new_path();
    cr->move_to(left, 0);
    cr->line_to(right, 0);
    cr->line_to(right, bottom - r);
    cr->arc(right - r, bottom - r, r, 0, M_PI / 2);
    cr->line_to(left + r, bottom);
    cr->arc(left + r, bottom - r, r, M_PI / 2, M_PI);
    cr->close_path();
  };
  // Elevation 2: a soft shadow below the tab.
  for (int step = kShadow; step >= 1; --step) {
    // Shapes grown by 3, 2 and 1 px overlap, so the faint black adds up near the tab and fades
    // outwards.
    tab(0, step);
    cr->set_source_rgba(0, 0, 0, 0.05);
    cr->fill();
  }
  tab(0, 0);
  setSourceColor(cr, scheme_.surface);
  cr->fill();
  auto layout = textLayout();
  int textWidth = 0, textHeight = 0;
  layout->get_pixel_size(textWidth, textHeight);
  cr->move_to(x0 + (width - textWidth) / 2.0, kPaddingTop);
  layout->show_in_cairo_context(cr);
  return true;
}

bool UpdateAvailableInsert::on_button_release_event(GdkEventButton* event) {
  if (!shown_ || event->button != 1) return false;
  showUpdateAvailableDialog(*this, controller_, launcher_);
  return true;
}

void UpdateAvailableInsert::sync() {
  const bool shown = controller_.isNoticeVisible();
  // The controller may notify about other changes too; those must not restart the slide.
  if (shown == shown_) return;
  shown_ = shown;
  startSlide();
}

void UpdateAvailableInsert::startSlide() {
  // Starting from the present progress lets a slide reverse midway without a jump. The zero start
  // time tells the next tick to take its own frame time as the start.
  slideFrom_ = progress_;
  slideStart_ = 0;
  // An unmapped widget has nothing to animate, so it goes straight to the end state.
  if (!get_mapped()) {
    progress_ = shown_ ? 1 : 0;
    if (auto* parent = get_parent()) parent->queue_resize();
    return;
  }
  // A running tick reads the start, origin and direction afresh each frame, so it takes over the
  // new slide; a second callback would be redundant.
  if (tick_ != 0) return;
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    const gint64 now = clock->get_frame_time();
    if (slideStart_ == 0) slideStart_ = now;
    // Frame times are in microseconds: 175000 of the 350000 give t = 0.5, which is 0.875 progress
    // when sliding in from 0.
    const double t = std::min(1.0, (now - slideStart_) / (kSlideMs * 1000.0));
    const double target = shown_ ? 1.0 : 0.0;
    progress_ = slideFrom_ + (target - slideFrom_) * easeOutCubic(t);
    // The position comes from the overlay's placeInsert(), so the parent must allocate again;
    // redrawing the tab alone would not move it.
    if (auto* parent = get_parent()) parent->queue_resize();
    queue_draw();
    if (t >= 1.0) {
      // Returning false removes the callback, so the id is cleared for the next slide and for the
      // destructor.
      tick_ = 0;
      return false;
    }
    return true;
  });
}

UpdateAvailableInsertOverlay::UpdateAvailableInsertOverlay(Gtk::Widget& titleBar,
                                                           UpdateNoticeController* controller,
                                                           std::shared_ptr<UrlLauncher> launcher,
                                                           int topPadding)
    : topPadding_(topPadding) {
  add(titleBar);
  if (controller == nullptr) return;
  insert_ = std::make_unique<UpdateAvailableInsert>(*controller, std::move(launcher));
  add_overlay(*insert_);
  insert_->show();
  // Passing false connects ahead of the default handler, so placeInsert() decides first and GTK
  // places whatever it declines.
  signal_get_child_position().connect(
      sigc::mem_fun(*this, &UpdateAvailableInsertOverlay::placeInsert), false);
}

bool UpdateAvailableInsertOverlay::placeInsert(Gtk::Widget* widget, Gdk::Rectangle& allocation) {
  if (insert_ == nullptr || widget != insert_.get()) return false;
  int minimum = 0, width = 0, height = 0;
  insert_->get_preferred_width(minimum, width);
  insert_->get_preferred_height(minimum, height);
  int start = 0, end = get_allocated_width();
  if (span_) std::tie(start, end) = span_();
  // A reversed span gives zero width instead of a negative one. For the span 100 to 400 and a tab
  // 238 wide, own is 300 and x becomes 131.
  const int own = std::max(0, end - start);
  width = std::min(width, own);
  // Hidden it sits just above the top edge, out of view; it slides down into place.
  const int slide = static_cast<int>(std::lround((1.0 - insert_->progress()) * height));
  allocation.set_x(start + (own - width) / 2);
  allocation.set_y(topPadding_ - slide);
  allocation.set_width(width);
  allocation.set_height(height);
  // Hidden, it lets every click through to the title bar.
  if (get_overlay_pass_through(*insert_) == insert_->shown()) {
    // Follows shown() and not the progress, so clicks already pass through while the tab is still
    // sliding out.
    set_overlay_pass_through(*insert_, !insert_->shown());
  }
  return true;
}

}  // namespace vv
