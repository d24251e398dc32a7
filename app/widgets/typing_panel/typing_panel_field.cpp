/*
 * Puts a floating copy of a text field above the keyboard area, with arrows to the neighbouring
 * fields. Focus, size and keyboard changes lead to scheduleCheck, whose idle handler runs check;
 * that gathers the state, asks decideTypingPanel, and shows or hides the panel. panelWanted_ holds
 * the decision, while slide_ follows it between 0 and 1, so the panel can still be on screen after
 * it stopped being wanted. The copy shares the field's buffer, and the focus passes between the
 * two.
 */
#include "app/widgets/typing_panel/typing_panel_field.h"

#include <glibmm/main.h>
#include <gtkmm/entry.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/toolkit/cairo_paths.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/theme_color.h"
#include "base/curves.h"

namespace vv {
namespace {

constexpr char32_t kPreviousFieldIcon = 0xEAA7;
constexpr char32_t kNextFieldIcon = 0xEAAA;
constexpr double kCornerRadius = 12;
constexpr double kBorderWidth = 1.75;
constexpr int kArrowWidth = 48;
constexpr int kPadding = 8;

bool isEditableText(Gtk::Widget& widget) {
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&widget)) return entry->get_editable();
  if (auto* text = dynamic_cast<Gtk::TextView*>(&widget)) return text->get_editable();
  return false;
}

void collectTextFields(Gtk::Widget& widget, std::vector<Gtk::Widget*>& found) {
  // A floating copy stands for its field and is no field of its own.
  if (!widget.get_visible() || !widget.is_sensitive() || dynamic_cast<TypingPanel*>(&widget)) {
    // Ends the descent as well, so nothing inside a hidden or insensitive container is collected.
    return;
  }
  if (isEditableText(widget) && widget.get_can_focus()) {
    found.push_back(&widget);
    return;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectTextFields(*child, found);
  }
}

// A copy of the wrapped field that shares its text: typing in either shows in both.
Gtk::Widget* copyOf(Gtk::Widget& field) {
  // Settings are copied once, here; just the text stays in step afterwards, through the shared
  // buffer.
  if (auto* entry = dynamic_cast<Gtk::Entry*>(&field)) {
    auto* copy = Gtk::make_managed<Gtk::Entry>(entry->get_buffer());
    // Keeps a masked entry, such as a password, masked in the copy.
    copy->set_visibility(entry->get_visibility());
    copy->set_placeholder_text(entry->get_placeholder_text());
    copy->set_input_purpose(entry->get_input_purpose());
    copy->get_accessible()->set_name(field.get_accessible()->get_name());
    return copy;
  }
  if (auto* text = dynamic_cast<Gtk::TextView*>(&field)) {
    auto* copy = Gtk::make_managed<Gtk::TextView>(text->get_buffer());
    copy->set_wrap_mode(text->get_wrap_mode());
    copy->get_accessible()->set_name(field.get_accessible()->get_name());
    return copy;
  }
  // Other kinds of widget have no copy, and showPanel then creates no panel.
  return nullptr;
}

}  // namespace

KeyboardArea& KeyboardArea::instance() {
  static auto* area = new KeyboardArea();  // process-wide; never destroyed
  return *area;
}

// ---- TypingPanel ----------------------------------------------------------------------------

TypingPanel::TypingPanel()
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      previousIcon_(kPreviousFieldIcon),
      nextIcon_(kNextFieldIcon) {
  set_name("typing-panel");
  set_app_paintable(true);
  for (auto [button, icon, name] : {std::tuple{&previous_, &previousIcon_, "typing-panel-previous-field"},
                                    std::tuple{&next_, &nextIcon_, "typing-panel-next-field"}}) {
    button->set_name(name);
    button->set_relief(Gtk::RELIEF_NONE);
    button->set_size_request(kArrowWidth, -1);
    button->set_can_focus(false);  // the copy keeps the keyboard
    button->add(*icon);
  }
  previous_.get_accessible()->set_name("Previous Field");
  next_.get_accessible()->set_name("Next Field");
  previousTip_ = std::make_unique<AutoDismissTooltip>(previous_, "Previous Field");
  nextTip_ = std::make_unique<AutoDismissTooltip>(next_, "Next Field");
  pack_start(previous_, Gtk::PACK_SHRINK);
  pack_end(next_, Gtk::PACK_SHRINK);
  show_all_children();
}

TypingPanel::~TypingPanel() = default;

void TypingPanel::setCopy(Gtk::Widget* copy) {
  copy_ = copy;
  if (copy_ == nullptr) return;
  // Packed from the start after the previous arrow, the copy lands between the two arrows; being
  // managed, it belongs to the panel from here on.
  pack_start(*copy_, Gtk::PACK_EXPAND_WIDGET);
  copy_->set_valign(Gtk::ALIGN_CENTER);
  copy_->show();
  padContent();
}

void TypingPanel::padContent() {
  // 8 px of padding round the row: on its ends and above and below each child.
  for (Gtk::Widget* child : {static_cast<Gtk::Widget*>(&previous_), copy_,
                             static_cast<Gtk::Widget*>(&next_)}) {
    if (child == nullptr) continue;
    child->set_margin_top(kPadding);
    child->set_margin_bottom(kPadding);
  }
  // Without arrows the copy is the outermost child and takes the end padding itself; a hidden
  // widget's margin takes no room.
  const bool arrows = previous_.get_visible();
  previous_.set_margin_start(kPadding);
  next_.set_margin_end(kPadding);
  if (copy_ != nullptr) {
    copy_->set_margin_start(arrows ? 0 : kPadding);
    copy_->set_margin_end(arrows ? 0 : kPadding);
  }
}

void TypingPanel::setArrowsShown(bool shown) {
  previous_.set_visible(shown);
  next_.set_visible(shown);
  padContent();
}

bool TypingPanel::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // A stroke straddles its path, so half the border, 0.875 px, is kept free to hold the line
  // inside the widget.
  const double inset = kBorderWidth / 2;
  cr->begin_new_path();
  roundedRectanglePath(cr,
                       Rect{inset, inset, get_allocated_width() - 2 * inset,
                            get_allocated_height() - 2 * inset},
                       kCornerRadius);
  setSourceColor(cr, styleColor(*this, "surface_container_high"));
  cr->fill_preserve();
  setSourceColor(cr, showsDarkTheme(*this) ? 0x66FFFFFFu : 0x66000000u);
  cr->set_line_width(kBorderWidth);
  cr->stroke();
  // The base class draws the children, so it comes after the background.
  return Gtk::Box::on_draw(cr);
}

// ---- TypingPanelField -------------------------------------------------------------------------

TypingPanelField::TypingPanelField(Gtk::Widget& field, Gtk::Widget& focusWidget)
    : focusWidget_(focusWidget) {
  pack_start(field, true, true);
  auto check = [this](GdkEventFocus*) {
    scheduleCheck();
    // False passes the event on, so the field's own focus handling still runs.
    return false;
  };
  connections_.push_back(focusWidget_.signal_focus_in_event().connect(check));
  connections_.push_back(focusWidget_.signal_focus_out_event().connect(check));
  connections_.push_back(
      signal_size_allocate().connect([this](Gtk::Allocation&) { scheduleCheck(); }));
  keyboardConnection_ = KeyboardArea::instance().addListener([this] {
    if (fieldHasFocus() || panel_ != nullptr) scheduleCheck();
  });
}

TypingPanelField::~TypingPanelField() {
  // The handlers and ticks call into this object, so they go first. The panel is a child of the
  // overlay, not of this widget, and was created unmanaged, so it has to be taken out and deleted
  // here.
  for (auto& connection : connections_) connection.disconnect();
  keyboardConnection_.disconnect();
  pendingCheck_.disconnect();
  handOff_.disconnect();
  if (checkTick_ != 0 && GTK_IS_WIDGET(gobj())) remove_tick_callback(checkTick_);
  if (panel_ != nullptr) {
    if (slideTick_ != 0) panel_->remove_tick_callback(slideTick_);
    if (auto* parent = panel_->get_parent()) parent->remove(*panel_);
    delete panel_;
  }
}

std::vector<Gtk::Widget*> TypingPanelField::_textFieldsInTabOrder(Gtk::Widget& scope) {
  std::vector<Gtk::Widget*> found;
  collectTextFields(scope, found);
  // Reading order: by rows from the top, then from the start of the row.
  Gtk::Widget* top = scope.get_toplevel();
  auto place = [top](Gtk::Widget* widget) {
    int x = 0, y = 0;
    widget->translate_coordinates(*top, 0, 0, x, y);
    // The row comes first in the pair: a field at y 100, x 300 goes before one at y 120, x 10.
    // Rows match by exact y, so 100 and 101 are two rows.
    return std::pair{y, x};
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](Gtk::Widget* a, Gtk::Widget* b) { return place(a) < place(b); });
  return found;
}

bool TypingPanelField::fieldHasFocus() const {
  // Typing in the copy counts as typing in the field.
  return focusWidget_.has_focus() ||
         (panel_ != nullptr && panel_->copy() != nullptr && panel_->copy()->has_focus());
}

void TypingPanelField::scheduleCheck() {
  if (checkScheduled_) return;
  checkScheduled_ = true;
  // After the frame, when the field's place on screen is known.
  pendingCheck_ = Glib::signal_idle().connect(
      [this] {
        // Cleared before check runs, so that a trigger raised by the check itself queues another
        // one.
        checkScheduled_ = false;
        check();
        return false;
      },
      Glib::PRIORITY_LOW);
}

void TypingPanelField::check() {
  ++checksRun_;
  TypingPanelCheck input;
  input.fieldHasFocus = fieldHasFocus();
  input.keyboardHeight = keyboardHeight();
  input.lastKeyboardHeight = lastKeyboardHeight_;
  // The decision counts, not what is visible: a panel still sliding out is passed as not shown.
  input.panelShown = panelWanted_;
  Gtk::Widget* toplevel = get_toplevel();
  double screenWidth = 0;
  if (toplevel != nullptr && toplevel->get_is_toplevel()) {
    int x = 0, y = 0;
    // GTK gives an unallocated widget a size of 1 by 1; fieldRect then stays unset, as the place
    // is not known yet.
    if (get_allocated_width() > 1 && translate_coordinates(*toplevel, 0, 0, x, y)) {
      input.fieldRect = Rect{double(x), double(y), double(get_allocated_width()),
                             double(get_allocated_height())};
    }
    input.screenHeight = toplevel->get_allocated_height();
    screenWidth = toplevel->get_allocated_width();
  }
  lastKeyboardHeight_ = input.keyboardHeight;
  const TypingPanelDecision decision = decideTypingPanel(input);
  switch (decision.action) {
    case TypingPanelAction::show: {
      fields_ = fieldsOfScreen();
      const auto at = std::find(fields_.begin(), fields_.end(), &focusWidget_);
      // With fields A, B, C and B wrapped, these are A and C; at either end, or when the field is
      // not in the list, the missing side is null.
      previousField_ = at != fields_.end() && at != fields_.begin() ? *(at - 1) : nullptr;
      nextField_ = at != fields_.end() && at + 1 != fields_.end() ? *(at + 1) : nullptr;
      showPanel(typingPanelLayout(input.fieldRect->width, screenWidth, input.keyboardHeight,
                                  fields_.size() > 1));
      break;
    }
    case TypingPanelAction::hide:
      panelWanted_ = false;
      hidePanel();
      break;
    case TypingPanelAction::none:
      break;
  }
  // While wanted, every frame checks again (the keyboard may still be moving).
  if (panelWanted_ && checkTick_ == 0) {
    checkTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      // A one-shot tick: with the id cleared, check can arm the next one, and the chain ends once
      // the panel is no longer wanted.
      checkTick_ = 0;
      check();
      return false;
    });
  }
}

void TypingPanelField::showPanel(const TypingPanelLayout& layout) {
  // Kept from before the change, so repeated show decisions refresh the layout without starting
  // the slide again.
  const bool wasWanted = panelWanted_;
  panelWanted_ = true;
  layout_ = layout;
  if (panel_ == nullptr) {
    RouteOverlay* overlay = RouteOverlay::maybeOf(*this);
    Gtk::Widget* copy = copyOf(focusWidget_);
    if (overlay == nullptr || copy == nullptr) return;
    panel_ = new TypingPanel();
    panel_->setCopy(copy);
    // Connected ahead of the default handler, because a text view would otherwise take Tab as
    // text.
    copy->signal_key_press_event().connect(sigc::mem_fun(*this, &TypingPanelField::onCopyKey),
                                           false);
    // The target is read at the click, so the arrows follow the neighbours found by the latest
    // show decision.
    panel_->previousButton().signal_clicked().connect([this] { moveTo(previousField_); });
    panel_->nextButton().signal_clicked().connect([this] { moveTo(nextField_); });
    // Anchored to the bottom start corner, so that placePanel can position it with two margins.
    panel_->set_halign(Gtk::ALIGN_START);
    panel_->set_valign(Gtk::ALIGN_END);
    overlay->add_overlay(*panel_);
  }
  panel_->setArrowsShown(layout_.arrowsShown);
  panel_->previousButton().set_sensitive(previousField_ != nullptr);
  panel_->nextButton().set_sensitive(nextField_ != nullptr);
  panel_->set_size_request(static_cast<int>(std::lround(layout_.width)), -1);
  panel_->show();
  placePanel();
  if (!wasWanted || slideTo_ < 1) slide(true);
  // Typing goes on in the copy once it shows.
  if (focusWidget_.has_focus()) {
    handOff_.disconnect();
    handOff_ = Glib::signal_idle().connect(
        [this] {
          // Tested again, since the focus or the decision may have changed before the idle handler
          // ran.
          if (panelWanted_ && panel_ != nullptr && focusWidget_.has_focus()) {
            panel_->copy()->grab_focus();
          }
          return false;
        },
        Glib::PRIORITY_LOW);
  }
}

void TypingPanelField::hidePanel() {
  if (panel_ == nullptr) return;
  // The keyboard stays with the field. (Where a platform's keyboard went down, GTK asks nothing
  // of it when the field takes the focus back.)
  if (panel_->copy() != nullptr && panel_->copy()->has_focus()) focusWidget_.grab_focus();
  // The focus has left the copy by now, as the panel is hidden at the end of the slide. The panel
  // object is kept for the next show.
  slide(false);
}

void TypingPanelField::placePanel() {
  if (panel_ == nullptr) return;
  // From 1.2 panel heights below its place, fading in with the slide.
  const int height = std::max(1, panel_->get_allocated_height());
  // With a height of 64 and slide_ at 0.5 the offset is 38.4, so a bottom of 300 becomes a margin
  // of 262; at 1 it is the full 300.
  const double offset = (1 - slide_) * 1.2 * height;
  panel_->set_margin_start(static_cast<int>(std::lround(layout_.left)));
  panel_->set_margin_bottom(static_cast<int>(std::lround(layout_.bottom - offset)));
  panel_->set_opacity(slide_);
}

void TypingPanelField::slide(bool in) {
  // Starts from where the panel is, so a change of direction midway does not jump; a running tick
  // is kept and follows the new target.
  slideFrom_ = slide_;
  slideTo_ = in ? 1 : 0;
  slideStart_ = g_get_monotonic_time();
  if (slideTick_ == 0 && panel_ != nullptr) {
    slideTick_ = panel_->add_tick_callback(sigc::mem_fun(*this, &TypingPanelField::onSlideTick));
  }
}

bool TypingPanelField::onSlideTick(const Glib::RefPtr<Gdk::FrameClock>&) {
  const double t = std::min(
      1.0, static_cast<double>(g_get_monotonic_time() - slideStart_) / (kSlideMs * 1000.0));
  const double eased = cubicCurve(0.0, 0.0, 0.58, 1.0, t);  // ease-out
  slide_ = slideFrom_ + (slideTo_ - slideFrom_) * eased;
  placePanel();
  if (t < 1.0) return true;
  // Returning false ends the tick, and a zero id lets slide add a new one.
  slideTick_ = 0;
  if (slideTo_ == 0) {
    // Fully out: the panel goes, with what it knew of the fields.
    panel_->hide();
    previousField_ = nextField_ = nullptr;
    fields_.clear();
  }
  return false;
}

bool TypingPanelField::onCopyKey(GdkEventKey* event) {
  // Shift+Tab can arrive as its own key symbol or as Tab with the shift state, so both count as
  // backward.
  const bool back = event->keyval == GDK_KEY_ISO_Left_Tab ||
                    (event->keyval == GDK_KEY_Tab && (event->state & GDK_SHIFT_MASK));
  if (event->keyval != GDK_KEY_Tab && !back) return false;
  // Tab in the copy is Tab in the field: from the field to its neighbour.
  focusWidget_.grab_focus();
  // The move starts from the focused widget, which is why the field takes the focus first.
  if (Gtk::Widget* toplevel = get_toplevel()) {
    toplevel->child_focus(back ? Gtk::DIR_TAB_BACKWARD : Gtk::DIR_TAB_FORWARD);
  }
  return true;
}

std::vector<Gtk::Widget*> TypingPanelField::fieldsOfScreen() {
  // The field's screen: its route, or the whole window.
  Gtk::Widget* scope = get_toplevel();
  if (Route* route = RouteOverlay::routeOf(*this); route != nullptr && route->content()) {
    scope = route->content();
  }
  return scope != nullptr ? _textFieldsInTabOrder(*scope) : std::vector<Gtk::Widget*>{};
}

void TypingPanelField::moveTo(Gtk::Widget* target) {
  if (target == nullptr) return;
  // Only a field still on the screen.
  const std::vector<Gtk::Widget*> now = fieldsOfScreen();
  // A stored target may be gone by now, so it is compared by address with a fresh list before it
  // is used.
  if (std::find(now.begin(), now.end(), target) == now.end()) return;
  target->grab_focus();
}

}  // namespace vv
