/*
 * Records one key combination and hands it to the caller once. A key press or setCandidate stores
 * the candidate and runs refresh, which has it judged and updates the label, message and Save
 * button from the verdict. Save, Cancel, Enter and Escape all end in finish, which calls the close
 * callback. showShortcutRecorder puts the dialog on the route overlay and completes its future
 * from the route's closed signal, so a dismissal that never reaches finish still gives an answer.
 */
#include "app/widgets/keyboard_shortcuts/shortcut_recorder_dialog.h"

#include <gtkmm/stylecontext.h>

#include <memory>

#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/shortcuts/gtk/gdk_key_ids.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/route_overlay.h"

namespace vv {
namespace {

constexpr const char* kWaitingText = "Waiting for keys…";

void addClass(Gtk::Widget& widget, const std::string& name) {
  widget.get_style_context()->add_class(name);
}

// Enter and Escape act as commands only when this holds; with a modifier, as in Ctrl+Enter, they
// are offered as a candidate instead.
bool noModifier(const KeyboardModifiers& modifiers) {
  return !modifiers.meta && !modifiers.control && !modifiers.alt && !modifiers.shift;
}

}  // namespace

// The controller is kept by reference and read again on each refresh, so it must outlive the
// dialog.
ShortcutRecorderDialog::ShortcutRecorderDialog(
    const KeyboardShortcutsController& controller, AppAction action,
    std::optional<AppShortcut> replaced, std::function<void(std::optional<AppShortcut>)> close)
    : controller_(controller),
      action_(action),
      replaced_(replaced),
      close_(std::move(close)),
      body_(Gtk::ORIENTATION_VERTICAL, 16),
      title_(action.label()),
      instructions_("Press the new key combination, then Enter to save; Escape cancels."),
      actions_(Gtk::ORIENTATION_HORIZONTAL, 8),
      cancel_("Cancel") {
  set_name(kShortcutRecorderDialogName);
  // An event box does not accept focus by default; without this the grab_focus in on_map would
  // have no effect.
  set_can_focus(true);
  set_visible_window(false);
  add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK);
  // Every key belongs to the recorder, not to the actions of the window.
  AppActionDispatcher::setCapturesKeys(*this, true);

  addClass(body_, css::kDialog);
  body_.set_size_request(360, -1);
  add(body_);

  title_.set_xalign(0);
  title_.set_line_wrap(true);
  title_.set_max_width_chars(30);
  addClass(title_, std::string(textRoleCssClass(TextRole::headlineSmall)));
  body_.pack_start(title_, false, false);

  instructions_.set_xalign(0);
  instructions_.set_line_wrap(true);
  instructions_.set_max_width_chars(40);
  addClass(instructions_, std::string(textRoleCssClass(TextRole::bodyMedium)));
  addClass(instructions_, css::kVariantText);
  body_.pack_start(instructions_, false, false);

  candidateBox_.set_halign(Gtk::ALIGN_CENTER);
  candidateBox_.set_size_request(160, -1);
  addClass(candidateBox_, css::kChip);
  candidateLabel_.set_line_wrap(true);
  candidateLabel_.set_justify(Gtk::JUSTIFY_CENTER);
  candidateLabel_.set_margin_top(10);
  candidateLabel_.set_margin_bottom(10);
  candidateLabel_.set_selectable(false);
  candidateBox_.pack_start(candidateLabel_, true, true);
  body_.pack_start(candidateBox_, false, false);

  message_.set_xalign(0);
  message_.set_line_wrap(true);
  message_.set_max_width_chars(40);
  // Keeps the show_all at the end from revealing a message that refresh has hidden.
  message_.set_no_show_all(true);
  addClass(message_, std::string(textRoleCssClass(TextRole::bodyMedium)));
  body_.pack_start(message_, false, false);

  actions_.set_halign(Gtk::ALIGN_END);
  actions_.set_margin_top(8);
  addClass(cancel_, css::kText);
  addClass(save_, css::kFilled);
  // Buttons answer the pointer only: keys go to the recorder.
  cancel_.set_can_focus(false);
  save_.set_can_focus(false);
  actions_.pack_start(cancel_, false, false);
  actions_.pack_start(save_, false, false);
  body_.pack_start(actions_, false, false);
  cancel_.signal_clicked().connect([this] { finish(std::nullopt); });
  save_.signal_clicked().connect([this] {
    // The Enter key makes the same check, so neither way returns a candidate the verdict refuses.
    if (verdict_.canSave) finish(candidate_);
  });

  // Runs with no candidate yet, which sets the waiting text and the first Save label before the
  // dialog is shown.
  refresh();
  show_all();
}

ShortcutRecorderDialog::~ShortcutRecorderDialog() = default;

void ShortcutRecorderDialog::on_map() {
  Gtk::EventBox::on_map();
  // Takes the focus each time the dialog is mapped, so that keys arrive without a click first.
  grab_focus();
}

void ShortcutRecorderDialog::setCandidate(const AppShortcut& shortcut) {
  candidate_ = shortcut;
  refresh();
}

void ShortcutRecorderDialog::refresh() {
  // Save, the message and the Enter key all rely on this verdict, so it is renewed whenever the
  // candidate changes.
  verdict_ = judgeShortcutCandidate(controller_, action_, candidate_, replaced_);
  auto label = candidateLabel_.get_style_context();
  if (candidate_) {
    candidateLabel_.set_text(candidate_->label());
    // Style classes add up, so those of the waiting state must go before the candidate's own is
    // added; the other branch does the reverse.
    label->remove_class(std::string(textRoleCssClass(TextRole::bodyLarge)));
    label->remove_class(css::kVariantText);
    label->add_class(std::string(textRoleCssClass(TextRole::headlineSmall)));
  } else {
    candidateLabel_.set_text(kWaitingText);
    label->remove_class(std::string(textRoleCssClass(TextRole::headlineSmall)));
    label->add_class(std::string(textRoleCssClass(TextRole::bodyLarge)));
    label->add_class(css::kVariantText);
  }
  message_.set_text(verdict_.message.value_or(""));
  // A hidden label takes neither height nor spacing in the box, which an empty visible one would.
  message_.set_visible(verdict_.message.has_value());
  auto messageStyle = message_.get_style_context();
  if (verdict_.messageIsError) {
    messageStyle->remove_class(css::kVariantText);
    messageStyle->add_class(css::kErrorText);
  } else {
    messageStyle->remove_class(css::kErrorText);
    messageStyle->add_class(css::kVariantText);
  }
  save_.set_label(verdict_.saveLabel);
  save_.set_sensitive(verdict_.canSave);
}

// Returns true on every path, which ends GTK's handling of the key here.
bool ShortcutRecorderDialog::on_key_press_event(GdkEventKey* event) {
  // Comes before any return, so that the tracker shared with the release handler sees each press.
  const KeyEvent key = keyEventFromGdk(*event, repeats_);
  if (key.type != KeyEventType::down) return true;
  if (noModifier(key.modifiers)) {
    if (key.key == LogicalKeys::escape) {
      finish(std::nullopt);
      return true;
    }
    // When the verdict does not allow saving, Enter is not a command and falls through to be tried
    // as a candidate like other keys.
    if ((key.key == LogicalKeys::enter || key.key == LogicalKeys::numpadEnter) &&
        verdict_.canSave) {
      finish(candidate_);
      return true;
    }
  }
  // A key event that yields no shortcut leaves the earlier candidate and its verdict in place.
  if (const auto shortcut = AppShortcut::fromKeyEvent(key)) setCandidate(*shortcut);
  return true;
}

bool ShortcutRecorderDialog::on_key_release_event(GdkEventKey* event) {
  // Called for its effect on the tracker alone; the converted event is not needed.
  keyEventFromGdk(*event, repeats_);
  return true;
}

// Answers at most once: close_ is emptied before the call, so a second or nested call returns at
// the check. The callback runs from a local because closing the route may destroy the dialog, and
// no member is touched after it.
void ShortcutRecorderDialog::finish(std::optional<AppShortcut> result) {
  if (!close_) return;
  auto close = std::move(close_);
  close_ = nullptr;
  close(result);
}

Future<std::optional<AppShortcut>> showShortcutRecorder(
    Gtk::Widget& anchor, const KeyboardShortcutsController& controller, AppAction action,
    std::optional<AppShortcut> replaced) {
  using Result = std::optional<AppShortcut>;
  RouteOverlay* overlay = RouteOverlay::maybeOf(anchor);
  if (overlay == nullptr) return Future<Result>::ready(std::nullopt);

  // Starts as none, which is what a dismissal without finish reports.
  auto answer = std::make_shared<Result>();
  // The callback is needed before push returns the route, so it gets a shared slot that is filled
  // afterwards. The slot is weak, so the dialog does not keep its own route alive.
  auto route = std::make_shared<std::weak_ptr<Route>>();
  auto* dialog = Gtk::make_managed<ShortcutRecorderDialog>(
      controller, action, replaced, [answer, route](Result result) {
        *answer = result;
        if (auto open = route->lock()) open->close();
      });
  RouteOptions options = RouteOptions::dialog();
  options.name = kShortcutRecorderDialogName;
  const std::shared_ptr<Route> opened = overlay->push(*dialog, options);
  *route = opened;
  Promise<Result> promise;
  // Resolved on closing rather than in finish, so the caller continues only once the route has
  // closed.
  opened->signalClosed().connect([promise, answer] { promise.resolve(*answer); });
  return promise.future();
}

}  // namespace vv
