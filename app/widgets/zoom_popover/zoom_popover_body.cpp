/*
 * Turns typing, keys and pointer movement into calls on the zoom model, and copies the model's
 * state back into a field, a scale and a row of fit buttons. The widgets decide nothing
 * themselves: their handlers call the model, and its signals lead to rebuild() and
 * showFieldText(), which update what is seen. A change of the window's size also leads to
 * rebuild(), through a low-priority idle callback. Fit buttons that are replaced are kept until a
 * later idle, as one of them may still be handling its click. The functions at the end put a body
 * into a themed popover over an anchor.
 */
#include "app/widgets/zoom_popover/zoom_popover_body.h"

#include <atkmm/object.h>
#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/adjustment.h>

#include "app/navigation/pdf_zoom_target.h"
#include "app/theme/app_theme.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/gtk/subtree_theme.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/theme_color.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"

namespace vv {
namespace {

constexpr int kFieldWidth = 84;
constexpr int kColumnGap = 10;
constexpr int kSidePadding = 12;
constexpr int kBottomPadding = 8;
// The caption line above the columns takes the place of most of the top padding.
constexpr int kTopPadding = 8;
// With fits, the controls start 4 + 16 = 20 px from the top, caption included; without them, 8 px.
constexpr int kTopPaddingWithFits = 4;
constexpr int kCaptionHeight = 16;
constexpr int kRowHeight = static_cast<int>(kZoomSliderAreaHeight);
// The scale's thumb takes 4 px of the trough in layout (its 20-px circle overhangs), so a trough
// 2 px longer than the track at each end puts the thumb's centre where the model reads a tap.
constexpr int kSliderTroughInset = static_cast<int>(kZoomSliderPadding) - 2;

// Our rules in the application style sheet (style_sheet_controls.cpp).
constexpr const char* kBodyClass = "zoom-popover";
constexpr const char* kFieldClass = "zoom-field";
constexpr const char* kFieldFocusedClass = "focused";
constexpr const char* kSliderClass = "zoom-slider";
constexpr const char* kCaptionClass = "zoom-caption";

constexpr const char* kFitCaption = "Fit";
constexpr const char* kPercentSuffix = "%";

// Keypad arrows count as arrows. Every key not listed becomes `other` and still goes to the model,
// which decides whether it is handled.
ZoomPopoverKey keyOf(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Escape:
      return ZoomPopoverKey::escape;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return ZoomPopoverKey::left;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return ZoomPopoverKey::right;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      return ZoomPopoverKey::up;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      return ZoomPopoverKey::down;
    default:
      return ZoomPopoverKey::other;
  }
}

// Alt held during the event being handled (gestures do not pass the event's state on).
bool altHeldNow() {
  // The call returns false when there is no current event or the event has no modifier state; that
  // counts as Alt not held.
  GdkModifierType state;
  return gtk_get_current_event_state(&state) && (state & GDK_MOD1_MASK) != 0;
}

}  // namespace

// The name given to Glib::ObjectBase makes glibmm register a separate GType, so the traits are
// installed on a type that plain Gtk::Scale widgets do not share.
ZoomSlider::ZoomSlider(const Glib::RefPtr<Gtk::Adjustment>& adjustment)
    : Glib::ObjectBase("VvZoomSlider"), Gtk::Scale(adjustment, Gtk::ORIENTATION_HORIZONTAL) {
  installAccessibleTraits(*this);
}

// The delegated constructor binds the model to *target while the parameter still owns it. Moving
// the pointer afterwards leaves the object where it is, so the model's reference stays valid.
ZoomPopoverBody::ZoomPopoverBody(std::unique_ptr<ZoomTarget> target) : ZoomPopoverBody(*target) {
  ownedTarget_ = std::move(target);
}

ZoomPopoverBody::ZoomPopoverBody(ZoomTarget& target)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      model_(target),
      row_(Gtk::ORIENTATION_HORIZONTAL, kColumnGap),
      fieldColumn_(Gtk::ORIENTATION_VERTICAL),
      sliderColumn_(Gtk::ORIENTATION_VERTICAL),
      fitColumn_(Gtk::ORIENTATION_VERTICAL),
      fieldFrame_(Gtk::ORIENTATION_HORIZONTAL),
      fieldPanel_(fieldFrame_, entry_),
      slider_(Gtk::Adjustment::create(0, 0, 1)),
      fitRow_(Gtk::ORIENTATION_HORIZONTAL) {
  get_style_context()->add_class(kBodyClass);
  set_halign(Gtk::ALIGN_START);
  set_valign(Gtk::ALIGN_START);

  row_.set_margin_start(kSidePadding);
  row_.set_margin_end(kSidePadding);
  row_.set_margin_bottom(kBottomPadding);
  pack_start(row_, Gtk::PACK_SHRINK);

  buildField();
  buildSlider();
  get_accessible()->set_name("Zoom");
  entry_.get_accessible()->set_name("Zoom Percentage");
  slider_.get_accessible()->set_name("Zoom");
  fitCaption_.set_text(kFitCaption);
  for (Gtk::Label* caption : {&fieldCaption_, &sliderCaption_, &fitCaption_}) {
    caption->set_halign(Gtk::ALIGN_START);
    caption->set_valign(Gtk::ALIGN_START);
    caption->set_size_request(-1, kCaptionHeight);
    auto style = caption->get_style_context();
    style->add_class(std::string(textRoleCssClass(TextRole::bodySmall)));
    style->add_class(css::kVariantText);
    style->add_class(kCaptionClass);
    // Shown only while the target has fits.
    caption->set_no_show_all(true);
  }
  fitRow_.set_size_request(-1, kRowHeight);
  // showBody() calls show_all() on the whole body; without this flag it would reveal the fit
  // column even when there are no fits. rebuildFits() alone decides whether the column is visible.
  fitColumn_.set_no_show_all(true);

  // The controls take the height below the caption and centre themselves in it.
  fieldColumn_.pack_start(fieldCaption_, Gtk::PACK_SHRINK);
  fieldColumn_.pack_start(fieldPanel_, Gtk::PACK_EXPAND_WIDGET);
  sliderColumn_.pack_start(sliderCaption_, Gtk::PACK_SHRINK);
  sliderColumn_.pack_start(sliderArea_, Gtk::PACK_EXPAND_WIDGET);
  fitColumn_.pack_start(fitCaption_, Gtk::PACK_SHRINK);
  fitColumn_.pack_start(fitRow_, Gtk::PACK_EXPAND_WIDGET);
  // show_all() does not descend into a column marked no-show-all, so its children are shown here
  // by hand and appear as soon as the column does.
  fitCaption_.show();
  fitRow_.show();
  row_.pack_start(fieldColumn_, Gtk::PACK_SHRINK);
  row_.pack_start(sliderColumn_, Gtk::PACK_SHRINK);
  row_.pack_start(fitColumn_, Gtk::PACK_SHRINK);

  connections_.push_back(
      model_.signalRebuild().connect(sigc::mem_fun(*this, &ZoomPopoverBody::rebuild)));
  connections_.push_back(model_.signalFieldTextChanged().connect(
      sigc::mem_fun(*this, &ZoomPopoverBody::showFieldText)));
  // The body is built before it is placed in a window, so the toplevel can only be found once the
  // hierarchy changes.
  connections_.push_back(
      signal_hierarchy_changed().connect([this](Gtk::Widget*) { watchToplevel(); }));
  showFieldText();
  rebuild();
}

// The window and the main loop go on after the body, and sigc++ does not track the `this` captured
// by a lambda. A connection left here could call into a destroyed body.
ZoomPopoverBody::~ZoomPopoverBody() {
  for (auto& connection : connections_) connection.disconnect();
  toplevelConnection_.disconnect();
  pendingRebuild_.disconnect();
  pendingRetire_.disconnect();
}

void ZoomPopoverBody::buildField() {
  entry_.set_name(kZoomFieldName);
  entry_.set_alignment(1.0);
  // Asks for little width of its own: the frame's fixed width rules, and the entry expands to what
  // the suffix leaves.
  entry_.set_width_chars(1);
  entry_.set_max_width_chars(static_cast<int>(kZoomFieldMaxLength));
  entry_.set_max_length(static_cast<int>(kZoomFieldMaxLength));
  entry_.set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  suffix_.set_text(kPercentSuffix);
  suffix_.get_style_context()->add_class(css::kVariantText);
  fieldFrame_.get_style_context()->add_class(kFieldClass);
  fieldFrame_.set_size_request(kFieldWidth, -1);
  fieldFrame_.pack_start(entry_, Gtk::PACK_EXPAND_WIDGET);
  fieldFrame_.pack_start(suffix_, Gtk::PACK_SHRINK);
  fieldPanel_.set_valign(Gtk::ALIGN_CENTER);

  // Digits only: anything else typed or pasted is dropped before it reaches the field.
  entry_.signal_insert_text().connect(
      [this](const Glib::ustring& text, int* position) {
        // Runs before the entry's default handler. Pasting "1a5" gives "15", which differs, so the
        // emission is stopped and "15" inserted instead; that nested insert comes through here
        // again, matches its filtered form and is let through. For "abc" nothing is inserted.
        // Passing *position by reference moves the caller's cursor along with the text.
        const std::string digits = zoomFieldFilteredText(text.raw());
        if (digits == text.raw()) return;
        g_signal_stop_emission_by_name(entry_.gobj(), "insert-text");
        if (!digits.empty()) entry_.insert_text(digits, static_cast<int>(digits.size()), *position);
      },
      false);
  entry_.signal_changed().connect([this] {
    // Skips changes made by showFieldText(), which would otherwise return to the model as if the
    // user had typed them.
    if (!settingFieldText_) model_.setFieldText(zoomFieldFilteredText(entry_.get_text().raw()));
  });
  entry_.signal_activate().connect([this] { model_._applyFieldValue(); });
  // Returning false, here and on focus-out, lets the entry's own focus handling run as well.
  entry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    fieldFrame_.get_style_context()->add_class(kFieldFocusedClass);
    model_._handleFieldFocusChanged(true);
    return false;
  });
  entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    fieldFrame_.get_style_context()->remove_class(kFieldFocusedClass);
    model_._handleFieldFocusChanged(false);
    return false;
  });
  // Before the entry's own bindings; a key the model leaves goes on (Escape then closes the route).
  entry_.signal_key_press_event().connect(
      [this](GdkEventKey* event) { return model_._handleFieldKeyEvent(keyOf(event->keyval)); },
      false);
}

void ZoomPopoverBody::buildSlider() {
  slider_.set_name(kZoomSliderName);
  slider_.get_style_context()->add_class(kSliderClass);
  slider_.set_draw_value(false);
  slider_.set_has_origin(true);
  slider_.set_can_focus(true);
  slider_.set_valign(Gtk::ALIGN_CENTER);
  slider_.set_margin_start(kSliderTroughInset);
  slider_.set_margin_end(kSliderTroughInset);
  // The scale only shows the model's value: its own keys, wheel and clicks move nothing.
  slider_.signal_change_value().connect([](Gtk::ScrollType, double) { return true; }, false);
  // Connected ahead of the scale's own key bindings. The event's state is at hand here, so Alt is
  // read from it and not through altHeldNow().
  slider_.signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        return model_._handleSliderKeyEvent(keyOf(event->keyval),
                                            (event->state & GDK_MOD1_MASK) != 0);
      },
      false);

  // The area lies above the scale, so the pointer never reaches the scale itself.
  sliderArea_.set_visible_window(false);
  // Without a visible window the area paints nothing over the scale, yet it still receives the
  // events meant for the child below it.
  sliderArea_.set_above_child(true);
  sliderArea_.set_size_request(static_cast<int>(kZoomSliderAreaWidth), kRowHeight);
  sliderArea_.set_halign(Gtk::ALIGN_START);
  sliderArea_.set_valign(Gtk::ALIGN_CENTER);
  sliderArea_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
                         Gdk::BUTTON_MOTION_MASK | Gdk::POINTER_MOTION_MASK);
  sliderArea_.add(slider_);

  drag_ = Gtk::GestureDrag::create(sliderArea_);
  drag_->set_button(GDK_BUTTON_PRIMARY);
  drag_->signal_drag_begin().connect(sigc::mem_fun(*this, &ZoomPopoverBody::onDragBegin));
  drag_->signal_drag_update().connect(sigc::mem_fun(*this, &ZoomPopoverBody::onDragUpdate));
  drag_->signal_drag_end().connect([this](double, double) { onDragEnd(); });
  // A cancelled press must not count as a tap: with tapPending_ cleared, an onDragEnd() that still
  // follows sends the model nothing.
  drag_->signal_cancel().connect([this](GdkEventSequence*) {
    tapPending_ = false;
    dragging_ = false;
  });
}

// ---- The slider's pointer: a press that stays put is a tap; one that moves sideways past the
// drag threshold starts a drag there.

void ZoomPopoverBody::onDragBegin(double x, double y) {
  // Nothing goes to the model yet, since only the movement that follows tells a tap from a drag.
  dragStartX_ = x;
  dragStartY_ = y;
  lastDragDx_ = 0;
  tapPending_ = true;
  dragging_ = false;
}

// Both offsets count from the press point, not from the last update. With a threshold of 8 and a
// press at x = 100, dx = 5 does nothing, dx = 12 starts the drag at 112, and dx = 15 then sends a
// step of 15 - 12 = 3.
void ZoomPopoverBody::onDragUpdate(double dx, double dy) {
  GtkWidget* area = GTK_WIDGET(sliderArea_.gobj());
  if (!dragging_) {
    // Movement in either direction ends the chance of a tap, but only sideways movement passes the
    // next check. A press that goes straight down past the threshold therefore sends nothing, even
    // on release.
    if (gtk_drag_check_threshold(area, 0, 0, static_cast<int>(dx), static_cast<int>(dy))) {
      tapPending_ = false;
    }
    if (!gtk_drag_check_threshold(area, 0, 0, static_cast<int>(dx), 0)) return;
    dragging_ = true;
    // Recorded at the start too, so that the first step does not count the distance up to the
    // threshold a second time.
    lastDragDx_ = dx;
    model_.handleSliderDragStart(dragStartX_ + dx, altHeldNow());
    return;
  }
  // The horizontal value is the step since the last update, while the vertical one is a position
  // within the area.
  model_.handleSliderDragUpdate(dx - lastDragDx_, dragStartY_ + dy, altHeldNow());
  lastDragDx_ = dx;
}

void ZoomPopoverBody::onDragEnd() {
  // A tap counts at the point of the press, not of the release. After a drag tapPending_ is
  // already false, because sideways movement past the threshold clears it first.
  if (tapPending_) model_.handleSliderTap(dragStartX_, altHeldNow());
  tapPending_ = false;
  dragging_ = false;
}

// ---- Showing the model

void ZoomPopoverBody::showFieldText() {
  // set_text() emits "changed" before it returns, so the flag has to cover the whole call. The
  // cursor goes to the end afterwards.
  settingFieldText_ = true;
  entry_.set_text(model_.fieldText());
  entry_.set_position(-1);
  settingFieldText_ = false;
}

void ZoomPopoverBody::rebuild() {
  const bool hasFits = !model_.shownState().fits.empty();
  row_.set_margin_top(hasFits ? kTopPaddingWithFits : kTopPadding);
  fieldFrame_.set_sensitive(model_.fieldEnabled());
  const double value = model_.sliderValue();
  // set_value() does not emit change-value, the signal buildSlider() blocks, so the model can
  // still move the thumb. The scale's range is 0 to 1, and GTK clamps values outside it.
  slider_.set_value(value);
  setAccessibleValueText(slider_, model_.sliderValueText(value));
  rebuildFits();
  // Remembers the window size this build saw, so that watchToplevel() can ignore allocations that
  // change nothing. Before the body is in a window the stored size stays at -1, which no real size
  // equals.
  if (Gtk::Widget* toplevel = get_toplevel(); toplevel != nullptr && toplevel->get_is_toplevel()) {
    builtWindowWidth_ = toplevel->get_allocated_width();
    builtWindowHeight_ = toplevel->get_allocated_height();
  }
}

void ZoomPopoverBody::rebuildFits() {
  const auto& shown = model_.shownState().fits;
  std::vector<std::pair<std::string, std::string>> wanted;
  if (!shown.empty()) {
    const std::vector<ZoomFit> current = model_.target().fits();
    for (size_t i = 0; i < shown.size(); ++i) {
      // Labels come from the shown state, tooltips from the target's present fits, paired by
      // index. The lists can differ in length: with three shown and two current fits, the third
      // tooltip is empty.
      wanted.emplace_back(shown[i].first, i < current.size() ? current[i].tooltip : "");
    }
  }
  for (Gtk::Widget* shownWithFits :
       std::initializer_list<Gtk::Widget*>{&fieldCaption_, &sliderCaption_, &fitColumn_}) {
    shownWithFits->set_visible(!wanted.empty());
  }
  // Equal labels and tooltips keep the existing buttons, and with them any focus they hold. The
  // visibility above is set before this return, so it is right in either case.
  if (wanted == builtFits_) return;
  builtFits_ = wanted;

  // A button may be the one whose click got us here: take it off now, destroy it later.
  for (FitButton& fit : fits_) {
    fit.tooltip.reset();
    fitRow_.remove(*fit.button);
    retired_.push_back(std::move(fit.button));
  }
  fits_.clear();
  // Several rebuilds before the idle runs share one callback, which clears all the buttons retired
  // so far. Returning false ends the connection, so a later rebuild can schedule a new one.
  if (!retired_.empty() && !pendingRetire_.connected()) {
    pendingRetire_ = Glib::signal_idle().connect([this] {
      retired_.clear();
      return false;
    });
  }

  for (size_t i = 0; i < wanted.size(); ++i) {
    FitButton fit;
    fit.button = std::make_unique<Gtk::Button>(wanted[i].first);
    fit.button->get_style_context()->add_class(css::kText);
    fit.button->set_valign(Gtk::ALIGN_CENTER);
    // The button knows only its index, so the buttons must stay in the order of the model's fits.
    fit.button->signal_clicked().connect([this, i] { model_.pressFit(i); });
    fitRow_.pack_start(*fit.button, Gtk::PACK_SHRINK);
    fit.button->show_all();
    fit.tooltip = std::make_unique<AutoDismissTooltip>(*fit.button, wanted[i].second);
    fits_.push_back(std::move(fit));
  }
}

// The pointers are borrowed: once the fits change, rebuildFits() retires these buttons and they
// are soon destroyed.
std::vector<Gtk::Button*> ZoomPopoverBody::fitButtons() const {
  std::vector<Gtk::Button*> buttons;
  for (const FitButton& fit : fits_) buttons.push_back(fit.button.get());
  return buttons;
}

const AutoDismissTooltip* ZoomPopoverBody::fitTooltip(size_t index) const {
  return index < fits_.size() ? fits_[index].tooltip.get() : nullptr;
}

std::string ZoomPopoverBody::sliderAccessibleValue() {
  return accessibleValueText(slider_);
}

// ---- The window's size: a change since the last build builds once more after the frame.

void ZoomPopoverBody::watchToplevel() {
  // Drops the previous window first, as the body may have moved to another or to none.
  // get_toplevel() returns the topmost ancestor even when that is no window, hence the second
  // check.
  toplevelConnection_.disconnect();
  Gtk::Widget* toplevel = get_toplevel();
  if (toplevel == nullptr || !toplevel->get_is_toplevel()) return;
  toplevelConnection_ = toplevel->signal_size_allocate().connect([this](Gtk::Allocation& size) {
    if (size.get_width() != builtWindowWidth_ || size.get_height() != builtWindowHeight_) {
      scheduleRebuildAfterFrame();
    }
  });
}

void ZoomPopoverBody::scheduleRebuildAfterFrame() {
  // One pending rebuild is enough for any number of size changes, because rebuild() reads the size
  // when it runs. The low priority puts it after GTK's own resize and redraw work.
  if (pendingRebuild_.connected()) return;
  pendingRebuild_ = Glib::signal_idle().connect(
      [this] {
        rebuild();
        return false;
      },
      Glib::PRIORITY_LOW);
}

// ---- Opening

namespace {

std::shared_ptr<Route> showBody(Gtk::Widget& anchor, ZoomPopoverBody& body) {
  AutoDismissTooltip::dismissAll();
  // The popover stands out in the other brightness than the page under it.
  const AppTheme theme =
      buildAppTheme(showsDarkTheme(anchor) ? Brightness::light : Brightness::dark);
  // The theme is applied before the popover opens, and the border and background come from the
  // same theme, so the bubble matches its content.
  applySubtreeTheme(body, theme);
  body.show_all();
  const Argb border = pdfNavigationPopoverBorder(isDark(theme.brightness));
  return showPdfNavigationPopover(anchor, body, theme.colorScheme.surfaceContainerHigh, border,
                                  PdfNavigationPopoverDirection::top);
}

}  // namespace

std::shared_ptr<Route> showZoomPopover(Gtk::Widget& anchor, ZoomTarget& target) {
  // Checked before the body is made: a managed widget that never gets a parent would have nothing
  // to delete it.
  if (RouteOverlay::maybeOf(anchor) == nullptr) return nullptr;
  return showBody(anchor, *Gtk::make_managed<ZoomPopoverBody>(target));
}

std::shared_ptr<Route> showPdfZoomPopover(
    Gtk::Widget& anchor, PdfViewerController& controller,
    ValueNotifier<PdfPageDistribution>& distributionNotifier) {
  if (RouteOverlay::maybeOf(anchor) == nullptr) return nullptr;
  // Passing a unique_ptr picks the constructor that keeps the target, so the PdfZoomTarget lives
  // as long as the body and the caller need not hold it.
  return showBody(anchor, *Gtk::make_managed<ZoomPopoverBody>(
                              std::make_unique<PdfZoomTarget>(controller, distributionNotifier)));
}

}  // namespace vv
