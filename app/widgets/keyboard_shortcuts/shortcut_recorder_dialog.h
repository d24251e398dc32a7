#pragma once
// The shortcut recorder: a small modal dialog that captures one key combination for an action,
// says what saving it would do (conflicts, refusals) and closes with the chosen combination or
// none. It takes the keyboard focus and every key while open, so no action runs for what the
// user presses. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/shortcuts/key_repeat_tracker.h"
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_model.h"
#include "base/future.h"

namespace vv {

inline constexpr const char* kShortcutRecorderDialogName = "shortcut-recorder";

class ShortcutRecorderDialog : public Gtk::EventBox {
 public:
  // `close` receives the answer once; the dialog's route closes it.
  ShortcutRecorderDialog(const KeyboardShortcutsController& controller, AppAction action,
                         std::optional<AppShortcut> replaced,
                         std::function<void(std::optional<AppShortcut>)> close);
  ~ShortcutRecorderDialog() override;

  const std::optional<AppShortcut>& candidate() const { return candidate_; }
  const ShortcutRecorderVerdict& verdict() const { return verdict_; }
  // Makes `shortcut` the candidate, as a key press does.
  void setCandidate(const AppShortcut& shortcut);

  Gtk::Label& candidateLabel() { return candidateLabel_; }
  Gtk::Label& message() { return message_; }
  Gtk::Button& cancelButton() { return cancel_; }
  Gtk::Button& saveButton() { return save_; }

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  bool on_key_release_event(GdkEventKey* event) override;
  void on_map() override;

 private:
  void refresh();
  void finish(std::optional<AppShortcut> result);

  const KeyboardShortcutsController& controller_;
  AppAction action_;
  std::optional<AppShortcut> replaced_;
  std::function<void(std::optional<AppShortcut>)> close_;
  std::optional<AppShortcut> candidate_;
  ShortcutRecorderVerdict verdict_;
  KeyRepeatTracker repeats_;

  Gtk::Box body_;
  Gtk::Label title_;
  Gtk::Label instructions_;
  Gtk::Box candidateBox_;
  Gtk::Label candidateLabel_;
  Gtk::Label message_;
  Gtk::Box actions_;
  Gtk::Button cancel_;
  Gtk::Button save_;
};

// Shows the recorder over the root overlay above `anchor`; completes with the combination to
// save, or none for "Cancel", Escape or a dismissal (at once without a root overlay).
Future<std::optional<AppShortcut>> showShortcutRecorder(
    Gtk::Widget& anchor, const KeyboardShortcutsController& controller, AppAction action,
    std::optional<AppShortcut> replaced);

}  // namespace vv
