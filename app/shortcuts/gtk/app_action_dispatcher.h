#pragma once
// The GTK side of the action dispatcher: installed on the application root widget, it sees every
// key event of the root's window before the focused widget does (a key-press handler on the
// window that runs before the default one) and hands it to AppActionDispatcherState, which runs
// the handler of the first action the combination triggers. Views below the root register their
// handlers through AppActionHandlers (app/toolkit/app_action_handlers.h), which finds the
// dispatcher with `maybeOf`.
//
// A focused editable text (entry, editable text view) keeps the combinations reserved for text
// (isReservedForText). GDK 3 has no repeat flag: a second press of a held key is a repeat.
// UI thread only.

#include <gtkmm/widget.h>
#include <gtkmm/window.h>
#include <sigc++/sigc++.h>

#include "app/shortcuts/app_action_dispatcher_state.h"
#include "app/shortcuts/key_repeat_tracker.h"
#include "app/shortcuts/shortcut_lookup.h"

namespace vv {

class AppActionDispatcher : public sigc::trackable {
 public:
  // `controller` must outlive the dispatcher; `root` may go first.
  AppActionDispatcher(Gtk::Widget& root, const ShortcutLookup& controller);
  ~AppActionDispatcher();
  AppActionDispatcher(const AppActionDispatcher&) = delete;
  AppActionDispatcher& operator=(const AppActionDispatcher&) = delete;

  AppActionDispatcherState& state() { return state_; }

  // True when the event was handled and must go no further.
  bool handleKeyEvent(const GdkEventKey& event, const Gtk::Window& window);

  // Whether a combination belongs to a focused text field (see reserved_for_text.h).
  static bool isReservedForText(const AppShortcut& shortcut);
  // The dispatcher nearest above `widget`, or null.
  static AppActionDispatcher* maybeOf(const Gtk::Widget& widget);
  // Whether `widget` (the focus) is an editable text.
  static bool isEditableText(const Gtk::Widget* widget);
  // A widget that records key combinations (the shortcut recorder, a search by shortcut) gets
  // every key while it or a child has the focus: no action runs for it.
  static void setCapturesKeys(Gtk::Widget& widget, bool captures);
  static bool capturesKeys(const Gtk::Widget* focus);

 private:
  void watchToplevel();

  Gtk::Widget& root_;
  GtkWidget* rootObject_ = nullptr;  // weak: cleared when the root goes first
  AppActionDispatcherState state_;
  KeyRepeatTracker repeats_;
  Gtk::Window* window_ = nullptr;
  sigc::connection hierarchyConnection_;
  std::vector<sigc::connection> windowConnections_;
};

}  // namespace vv
