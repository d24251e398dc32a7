/*
 * Connects to the key signals of whichever window currently contains the root widget and turns
 * each GDK event into a KeyEvent for the shared dispatcher state. The root's hierarchy signal
 * drives watchToplevel, which moves the connections when the root enters, leaves or changes
 * windows. The repeat tracker lives across events, so it has to see releases as well as presses
 * and is cleared whenever releases could be missed.
 */
#include "app/shortcuts/gtk/app_action_dispatcher.h"

#include <gtk/gtk.h>

#include "app/platform/gtk/widget_scope.h"
#include "app/shortcuts/gtk/gdk_key_ids.h"
#include "app/shortcuts/reserved_for_text.h"

namespace vv {
namespace {
constexpr const char* kDispatcherKey = "vv-action-dispatcher";
constexpr const char* kCapturesKeysKey = "vv-captures-keys";
}  // namespace

AppActionDispatcher::AppActionDispatcher(Gtk::Widget& root,
                                         const ShortcutLookup& controller)
    : root_(root), rootObject_(root.gobj()), state_(controller) {
  // GObject sets rootObject_ to null when the root is destroyed, which is how the destructor
  // learns whether it may still touch the widget.
  g_object_add_weak_pointer(G_OBJECT(rootObject_), reinterpret_cast<gpointer*>(&rootObject_));
  publishScope(root_, kDispatcherKey, this);
  hierarchyConnection_ =
      root_.signal_hierarchy_changed().connect([this](Gtk::Widget*) { watchToplevel(); });
  // The signal reports later changes only, so a root that already sits in a window is picked up
  // here.
  watchToplevel();
}

AppActionDispatcher::~AppActionDispatcher() {
  // The handlers are plain lambdas capturing this, which sigc::trackable does not follow, so they
  // must be disconnected by hand.
  hierarchyConnection_.disconnect();
  for (auto& connection : windowConnections_) connection.disconnect();
  if (rootObject_ != nullptr) {
    // Removes the published pointer so that maybeOf cannot return a destroyed dispatcher.
    g_object_set_data(G_OBJECT(rootObject_), kDispatcherKey, nullptr);
    g_object_remove_weak_pointer(G_OBJECT(rootObject_), reinterpret_cast<gpointer*>(&rootObject_));
  }
}

AppActionDispatcher* AppActionDispatcher::maybeOf(const Gtk::Widget& widget) {
  return findScope<AppActionDispatcher>(widget, kDispatcherKey);
}

bool AppActionDispatcher::isReservedForText(const AppShortcut& shortcut) {
  return vv::isReservedForText(shortcut);
}

bool AppActionDispatcher::isEditableText(const Gtk::Widget* widget) {
  if (widget == nullptr) return false;
  GtkWidget* w = const_cast<GtkWidget*>(widget->gobj());
  // A read-only entry or text view answers false, so it does not hold back the combinations
  // reserved for text.
  if (GTK_IS_EDITABLE(w)) return gtk_editable_get_editable(GTK_EDITABLE(w));
  if (GTK_IS_TEXT_VIEW(w)) return gtk_text_view_get_editable(GTK_TEXT_VIEW(w));
  return false;
}

void AppActionDispatcher::setCapturesKeys(Gtk::Widget& widget, bool captures) {
  g_object_set_data(G_OBJECT(widget.gobj()), kCapturesKeysKey,
                    captures ? GINT_TO_POINTER(1) : nullptr);
}

bool AppActionDispatcher::capturesKeys(const Gtk::Widget* focus) {
  for (GtkWidget* w = focus ? const_cast<GtkWidget*>(focus->gobj()) : nullptr; w != nullptr;
       w = gtk_widget_get_parent(w)) {
    // The mark is looked for on the focused widget and then on each ancestor, so marking a
    // container covers the fields inside it.
    if (g_object_get_data(G_OBJECT(w), kCapturesKeysKey) != nullptr) return true;
  }
  return false;
}

bool AppActionDispatcher::handleKeyEvent(const GdkEventKey& event, const Gtk::Window& window) {
  // Translated before the capture check because this updates the repeat tracker: if a captured
  // release were skipped, the next press of that key would count as a repeat.
  const KeyEvent keyEvent = keyEventFromGdk(event, repeats_);
  if (capturesKeys(window.get_focus())) return false;
  return state_.handleKeyEvent(keyEvent, isEditableText(window.get_focus()));
}

void AppActionDispatcher::watchToplevel() {
  auto* window = dynamic_cast<Gtk::Window*>(root_.get_toplevel());
  // The same window again keeps its connections; connecting twice would handle every key twice.
  if (window == window_) return;
  for (auto& connection : windowConnections_) connection.disconnect();
  windowConnections_.clear();
  // Keys held in the old window will be released out of sight, so they must not turn the first
  // press in the new one into a repeat.
  repeats_.reset();
  window_ = window;
  if (window_ == nullptr) return;
  // Before the window's default handler, which hands the key to the focused widget.
  windowConnections_.push_back(window_->signal_key_press_event().connect(
      [this](GdkEventKey* event) { return handleKeyEvent(*event, *window_); }, false));
  windowConnections_.push_back(window_->signal_key_release_event().connect(
      [this](GdkEventKey* event) { return handleKeyEvent(*event, *window_); }, false));
  // Releases that happen elsewhere are never seen: forget held keys when the focus leaves.
  windowConnections_.push_back(window_->signal_focus_out_event().connect([this](GdkEventFocus*) {
    repeats_.reset();
    return false;
  }));
}

}  // namespace vv
