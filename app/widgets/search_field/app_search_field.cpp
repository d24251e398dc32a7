/*
 * Builds the search pill and keeps its counter and buttons in step with the text and the match
 * state. Typing and setText both end in the entry's changed signal, which calls refresh; the match
 * setters store their value and call refresh too, so refresh is the one place where counter and
 * button states are derived. Focus is given up by Escape in the entry or by a press seen through a
 * gesture on the toplevel window, which is attached anew when the field moves to another window.
 */
#include "app/widgets/search_field/app_search_field.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>

#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/widgets/search_field/search_field_rules.h"
#include "app/widgets/search_field/search_field_style.h"

namespace vv {
namespace {

constexpr char32_t kSearchIcon = 0xEF7A;
constexpr char32_t kClearIcon = 0xE5CD;
constexpr char32_t kNextIcon = 0xE5DB;
constexpr char32_t kPreviousIcon = 0xE5D8;
constexpr char32_t kStopIcon = 0xE047;

// A null result stands for a button that does not exist, so later uses of previous_, next_ and
// stop_ check for it. clear_ always exists.
std::unique_ptr<PillIconButton> buttonIf(const std::function<void()>& callback, char32_t icon,
                                         const char* tooltip) {
  if (!callback) return nullptr;
  return std::make_unique<PillIconButton>(icon, tooltip, callback);
}

}  // namespace

// Members are initialised in the order the class declares them. options_ comes first because the
// buttons read their callbacks from it, the parameter having been moved from; pill_ and entry_
// come before typingPanel_, which is given both.
AppSearchField::AppSearchField(AppSearchFieldOptions options)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      options_(std::move(options)),
      pill_(Gtk::ORIENTATION_HORIZONTAL, 0),
      searchIcon_(kSearchIcon, 24),
      previous_(buttonIf(options_.onPrevious, kPreviousIcon, "Previous Match")),
      next_(buttonIf(options_.onNext, kNextIcon, "Next Match")),
      stop_(buttonIf(options_.onStop, kStopIcon, "Stop Search")),
      clear_(std::make_unique<PillIconButton>(kClearIcon, "Clear Search", [this] { clear(); })),
      typingPanel_(pill_, entry_) {
  set_halign(Gtk::ALIGN_CENTER);
  set_hexpand(true);

  pill_.get_style_context()->add_class(css::kSearchField);
  pill_.get_style_context()->add_class(kAppSearchFieldClass);
  applySearchFieldStyle(pill_);

  searchIcon_.set_valign(Gtk::ALIGN_CENTER);
  pill_.pack_start(searchIcon_, false, false);

  entry_.set_has_frame(false);
  // A tiny requested width lets the entry shrink in a narrow window; expanding makes it take the
  // room left in the pill.
  entry_.set_width_chars(1);
  entry_.set_hexpand(true);
  entry_.set_valign(Gtk::ALIGN_CENTER);
  entry_.set_placeholder_text(options_.hintText);
  entry_.set_editable(!options_.readOnly);
  entry_.set_sensitive(options_.enabled);
  entry_.get_style_context()->add_class(std::string(textRoleCssClass(TextRole::bodyLarge)));
  entry_.get_accessible()->set_name(options_.hintText);
  pill_.pack_start(entry_, true, true);

  counter_.get_style_context()->add_class(std::string(textRoleCssClass(TextRole::bodySmall)));
  counter_.get_style_context()->add_class(css::kVariantText);
  counter_.set_margin_start(4);
  counter_.set_margin_end(4);
  // Keeps a show_all on an ancestor from revealing the counter while refresh wants it hidden.
  counter_.set_no_show_all(true);
  pill_.pack_start(counter_, false, false);

  for (PillIconButton* button : {previous_.get(), next_.get(), stop_.get(), clear_.get()}) {
    if (button != nullptr) pill_.pack_start(*button, false, false);
  }
  pack_start(typingPanel_, true, true);

  connections_.push_back(entry_.signal_changed().connect([this] {
    // Runs for programmatic changes as well, so the counter and the Clear button stay correct even
    // when onChanged is held back.
    refresh();
    if (!settingText_ && options_.onChanged) options_.onChanged(entry_.get_text());
  }));
  // The final false connects ahead of the entry's own key handling; otherwise the entry could
  // consume a key before onKeyEvent or the Escape rule sees it.
  connections_.push_back(entry_.signal_key_press_event().connect(
      sigc::mem_fun(*this, &AppSearchField::onFieldKeyPress), false));
  connections_.push_back(entry_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    pill_.get_style_context()->add_class(kFocusedClass);
    return false;
  }));
  connections_.push_back(entry_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    pill_.get_style_context()->remove_class(kFocusedClass);
    return false;
  }));
  connections_.push_back(entry_.signal_button_press_event().connect(
      [this](GdkEventButton*) {
        if (options_.onTap) options_.onTap();
        // Lets the press go on to the entry, which still has to place the cursor.
        return false;
      },
      false));
  refresh();
}

AppSearchField::~AppSearchField() {
  // The idle callback captures this and may still be pending, so it must not outlive the field.
  autofocus_.disconnect();
  for (auto& connection : connections_) connection.disconnect();
}

void AppSearchField::setText(const std::string& text) {
  if (text == entry_.get_text()) return;
  // set_text emits changed before it returns, so the flag needs to be up only around the call.
  settingText_ = true;
  entry_.set_text(text);
  settingText_ = false;
}

void AppSearchField::setCurrentIndex(std::optional<int> index) {
  currentIndex_ = index;
  refresh();
}

void AppSearchField::setResultCount(std::optional<int> count) {
  resultCount_ = count;
  refresh();
}

void AppSearchField::setNextEnabled(std::optional<bool> enabled) {
  nextEnabled_ = enabled;
  refresh();
}

void AppSearchField::setPreviousEnabled(std::optional<bool> enabled) {
  previousEnabled_ = enabled;
  refresh();
}

void AppSearchField::setHintText(const std::string& hint) {
  if (hint == options_.hintText) return;
  options_.hintText = hint;
  entry_.set_placeholder_text(hint);
  entry_.get_accessible()->set_name(hint);
}

void AppSearchField::setReadOnly(bool readOnly) {
  options_.readOnly = readOnly;
  entry_.set_editable(!readOnly);
}

void AppSearchField::focusField() {
  entry_.grab_focus();
}

void AppSearchField::refresh() {
  const bool empty = entry_.get_text().empty();
  const auto counterText = searchFieldCounterText(empty, currentIndex_, resultCount_);
  counter_.set_text(counterText.value_or(""));
  counter_.set_visible(counterText.has_value());
  if (previous_) previous_->set_sensitive(searchFieldPreviousEnabled(currentIndex_, previousEnabled_));
  if (next_) next_->set_sensitive(searchFieldNextEnabled(currentIndex_, resultCount_, nextEnabled_));
  clear_->set_sensitive(!empty);
}

void AppSearchField::clear() {
  // The emptied text reaches the owner through onClear alone, since setText suppresses onChanged.
  setText("");
  if (options_.onClear) options_.onClear();
}

void AppSearchField::unfocus() {
  // Clears the window's focus only if the entry holds it, so focus that sits elsewhere is left
  // alone.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
      window != nullptr && entry_.has_focus()) {
    window->unset_focus();
  }
}

bool AppSearchField::onFieldKeyPress(GdkEventKey* event) {
  // The owner's handler goes first and can claim any key, including Escape, in which case the
  // field keeps its focus.
  if (options_.onKeyEvent && options_.onKeyEvent(*event)) return true;
  if (event->keyval == GDK_KEY_Escape && entry_.has_focus()) {
    unfocus();
    return true;
  }
  return false;
}

void AppSearchField::onWindowPress(int, double x, double y) {
  if (!entry_.has_focus() || !windowPress_) return;
  // Touch presses keep the focus (they come as sequences or emulated pointer presses).
  const GdkEventSequence* sequence = windowPress_->get_current_sequence();
  if (sequence != nullptr) return;
  if (const GdkEvent* event = windowPress_->get_last_event(nullptr)) {
    if (gdk_event_get_pointer_emulated(const_cast<GdkEvent*>(event))) return;
    GdkDevice* source = gdk_event_get_source_device(event);
    if (source != nullptr && gdk_device_get_source(source) == GDK_SOURCE_TOUCHSCREEN) return;
  }
  Gtk::Widget* toplevel = get_toplevel();
  int px = 0, py = 0;
  // The gesture sits on the toplevel, so its coordinates are the window's and have to be converted
  // before the comparison with the pill. For a pill 600 wide, x from 0 to 599 counts as inside.
  if (!toplevel->translate_coordinates(pill_, int(x), int(y), px, py)) return;
  const bool inside =
      px >= 0 && py >= 0 && px < pill_.get_allocated_width() && py < pill_.get_allocated_height();
  if (!inside) unfocus();
}

void AppSearchField::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  Gtk::Widget* toplevel = get_toplevel();
  // get_toplevel returns the topmost ancestor even when that is not a window, for instance while
  // the field is in a detached container. The old gesture is dropped then.
  if (toplevel == nullptr || !toplevel->get_is_toplevel()) {
    windowPress_.reset();
    return;
  }
  // A move within the same window keeps the existing gesture instead of replacing it.
  if (windowPress_ && windowPress_->get_widget() == toplevel) return;
  windowPress_ = Gtk::GestureMultiPress::create(*toplevel);
  // Button 0 means any mouse button; by default the gesture would react only to the primary one.
  windowPress_->set_button(0);
  windowPress_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  windowPress_->signal_pressed().connect(sigc::mem_fun(*this, &AppSearchField::onWindowPress));
}

void AppSearchField::on_map() {
  Gtk::Box::on_map();
  // Mapping happens again whenever the field is hidden and shown, but autofocus is meant for the
  // first time only.
  if (options_.autofocus && !autofocusDone_) {
    autofocusDone_ = true;
    // After the frame: a route that opens with this field places the focus itself first.
    autofocus_ = Glib::signal_idle().connect([this] {
      // The field may have been unmapped again before the idle callback runs.
      if (entry_.get_mapped()) entry_.grab_focus();
      return false;
    });
  }
}

void AppSearchField::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Box::get_preferred_width_vfunc(minimum, natural);
  // Being centred, the box gets no more than its natural width: 660 in a space of 1000, and the
  // whole 400 in a space of 400 if its minimum fits. The maximum with minimum keeps natural from
  // falling below it.
  natural = std::max(minimum, kMaxWidth);
}

}  // namespace vv
