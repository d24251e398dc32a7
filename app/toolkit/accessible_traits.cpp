/*
 * Lets a widget carry extra accessibility facts that its own accessible object reports to screen
 * readers. The facts live in a Traits record attached to the widget, and the setters write there.
 * For each toolkit accessible type a subclass is registered at run time whose functions look the
 * record up and lay it over the toolkit's answer. Installing must come before the widget's
 * accessible is first created, since the type is chosen at that moment.
 */
#include "app/toolkit/accessible_traits.h"

#include <gtk/gtk.h>
#include <gtkmm/scrollbar.h>

#include <map>
#include <optional>
#include <string>

#include "app/toolkit/widget_attachment.h"

namespace vv {
namespace {

// One record per widget. A state missing from the map is left as the toolkit reports it, and so is
// an unset value text.
struct Traits {
  std::map<AtkStateType, bool> states;  // true: added, false: taken away
  std::function<void()> press;
  std::optional<std::string> valueText;
};

// For readers: null means the widget has no traits and the toolkit's answer stands. Setters use
// traitsOf, which gives them a record to write to.
Traits* findTraits(GtkWidget* widget) {
  return findWidgetAttachment<Traits>(widget);
}
Traits& traitsOf(GtkWidget* widget) {
  return widgetAttachment<Traits>(widget);
}

Traits* traitsOfAccessible(gpointer accessible) {
  return GTK_IS_ACCESSIBLE(accessible)
             ? findTraits(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)))
             : nullptr;
}

// The parent class is taken from the object's own class, so this relies on the traits type being
// the object's final type. In a further subclass the parent would be the traits class, and the
// call would come back here without end.
AtkStateSet* refStateSet(AtkObject* object) {
  auto* parent = ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)));
  AtkStateSet* states = parent->ref_state_set(object);
  if (const Traits* traits = traitsOfAccessible(object)) {
    // Applied after the toolkit's states, so an entry of false also takes away a state the toolkit
    // has set.
    for (const auto& [state, on] : traits->states) {
      if (on)
        atk_state_set_add_state(states, state);
      else
        atk_state_set_remove_state(states, state);
    }
  }
  return states;
}

// The action exists only while a press function is set, so an empty function withdraws it.
gint actionCount(AtkAction* action) {
  const Traits* traits = traitsOfAccessible(action);
  return traits != nullptr && traits->press ? 1 : 0;
}

// TRUE means that the press was queued, not that it has run.
gboolean doAction(AtkAction* action, gint index) {
  if (index != 0 || actionCount(action) == 0) return FALSE;
  // Screen readers wait for the answer: the press itself runs after it.
  GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
  // The queued call holds a reference to the widget, given back by g_object_unref once the source
  // is removed, so the pointer stays valid until then.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        // Looked up again because the press may have been replaced or cleared since it was queued.
        if (Traits* traits = findTraits(GTK_WIDGET(data)); traits != nullptr && traits->press)
          traits->press();
        return G_SOURCE_REMOVE;
      },
      g_object_ref(widget), g_object_unref);
  return TRUE;
}

const gchar* actionName(AtkAction*, gint index) {
  return index == 0 ? "press" : nullptr;
}
const gchar* actionLocalizedName(AtkAction*, gint index) {
  return index == 0 ? "Press" : nullptr;
}

void actionInit(gpointer iface, gpointer) {
  auto* action = static_cast<AtkActionIface*>(iface);
  action->get_n_actions = actionCount;
  action->do_action = doAction;
  action->get_name = actionName;
  action->get_localized_name = actionLocalizedName;
}

// The toolkit's own value reading, kept by the type it belongs to.
std::map<GType, void (*)(AtkValue*, gdouble*, gchar**)>& toolkitValueReaders() {
  // Filled by valueInit, keyed by the registered traits type.
  static std::map<GType, void (*)(AtkValue*, gdouble*, gchar**)> readers;
  return readers;
}

// Walks up from the object's type to the nearest one with a saved reader, calls that, then swaps
// in the widget's own text. The number remains the toolkit's.
void valueAndText(AtkValue* object, gdouble* value, gchar** text) {
  GType type = G_OBJECT_TYPE(object);
  auto& readers = toolkitValueReaders();
  while (type != 0 && readers.find(type) == readers.end()) type = g_type_parent(type);
  // The toolkit's reader writes both (it takes no null for the text).
  gdouble ownValue = 0;
  gchar* ownText = nullptr;
  if (type != 0 && readers[type] != nullptr) readers[type](object, &ownValue, &ownText);
  const Traits* traits = traitsOfAccessible(object);
  if (traits != nullptr && traits->valueText) {
    g_free(ownText);
    ownText = g_strdup(traits->valueText->c_str());
  }
  // The text passes to the caller, who frees it; if the caller wants none, it is freed here.
  if (value != nullptr) *value = ownValue;
  if (text != nullptr)
    *text = ownText;
  else
    g_free(ownText);
}

// The interface data carries the traits type itself, which tells the one shared function whose
// reader it is saving.
void valueInit(gpointer iface, gpointer typeData) {
  auto* value = static_cast<AtkValueIface*>(iface);
  // The table arrives filled with the toolkit's functions: keep its reading to extend it.
  toolkitValueReaders()[GPOINTER_TO_SIZE(typeData)] = value->get_value_and_text;
  value->get_value_and_text = valueAndText;
}

void classInit(gpointer klass, gpointer) {
  ATK_OBJECT_CLASS(klass)->ref_state_set = refStateSet;
}

// The toolkit's accessible type for widgets of `widgetType`: that of its nearest ancestor the
// toolkit made, found on a throw-away instance.
GType toolkitAccessibleType(GType widgetType) {
  // Skips the wrapper types that gtkmm registers, so a custom button class ends at GtkButton.
  GType base = widgetType;
  while (g_str_has_prefix(g_type_name(base), "gtkmm__")) base = g_type_parent(base);
  static std::map<GType, GType> known;
  if (auto it = known.find(base); it != known.end()) return it->second;
  // A new widget starts with a floating reference. Sinking it makes the reference ours, so the
  // probe outlives gtk_widget_destroy and goes with the unref.
  GtkWidget* probe = GTK_WIDGET(g_object_new(base, nullptr));
  g_object_ref_sink(probe);
  const GType type = G_OBJECT_TYPE(gtk_widget_get_accessible(probe));
  gtk_widget_destroy(probe);
  g_object_unref(probe);
  known.emplace(base, type);
  return type;
}

// The toolkit's accessible type with the traits on top, made once per type.
GType traitsTypeOver(GType parent) {
  // A type name can be registered only once per process, so later requests must get the first type
  // back.
  static std::map<GType, GType> made;
  if (auto it = made.find(parent); it != made.end()) return it->second;
  GTypeQuery query;
  // The subclass adds no fields, so the parent's class and instance sizes fit it unchanged.
  g_type_query(parent, &query);
  const std::string name = std::string("VvTraits") + g_type_name(parent);
  const GType type =
      g_type_register_static_simple(parent, g_intern_string(name.c_str()), query.class_size,
                                    classInit, query.instance_size, nullptr, GTypeFlags(0));
  // Accessibles that already have actions, such as a button's, keep them; a press set on such a
  // widget is not offered.
  if (!g_type_is_a(parent, ATK_TYPE_ACTION)) {
    const GInterfaceInfo action{actionInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
  }
  // Implemented again although the parent has it, because only then does this type get its own
  // function table to alter.
  if (g_type_is_a(parent, ATK_TYPE_VALUE)) {
    const GInterfaceInfo value{valueInit, nullptr, GSIZE_TO_POINTER(type)};
    g_type_add_interface_static(type, ATK_TYPE_VALUE, &value);
  }
  made.emplace(parent, type);
  return type;
}

}  // namespace

// Call it from the constructor of a class with its own type name; for other classes it logs a
// critical message and changes nothing.
void installAccessibleTraits(Gtk::Widget& widget) {
  GtkWidgetClass* klass = GTK_WIDGET_GET_CLASS(widget.gobj());
  // A class shared with other widgets would change their accessibles too.
  g_return_if_fail(g_str_has_prefix(G_OBJECT_CLASS_NAME(klass), "gtkmm__CustomObject_"));
  traitsOf(widget.gobj());
  const GType own = G_TYPE_FROM_CLASS(klass);
  static std::map<GType, bool> installed;
  // The accessible type belongs to the class, so the first instance sets it for all later ones.
  if (installed[own]) return;
  installed[own] = true;
  gtk_widget_class_set_accessible_type(klass, traitsTypeOver(toolkitAccessibleType(own)));
}

// A repeated value is not announced, but the first call for a state is, even with false. The
// record is updated before the notification, so a listener that reads the states back sees the new
// one.
void setAccessibleState(Gtk::Widget& widget, AtkStateType state, bool on) {
  Traits& traits = traitsOf(widget.gobj());
  const auto it = traits.states.find(state);
  if (it != traits.states.end() && it->second == on) return;
  traits.states[state] = on;
  atk_object_notify_state_change(gtk_widget_get_accessible(widget.gobj()), state, on);
}

void setAccessibleRole(Gtk::Widget& widget, AtkRole role) {
  atk_object_set_role(gtk_widget_get_accessible(widget.gobj()), role);
}

// The text is stored for any widget, but announced only where the accessible has a value.
void setAccessibleValueText(Gtk::Widget& widget, std::string text) {
  Traits& traits = traitsOf(widget.gobj());
  if (traits.valueText == text) return;
  traits.valueText = std::move(text);
  AtkObject* accessible = gtk_widget_get_accessible(widget.gobj());
  if (!ATK_IS_VALUE(accessible)) return;
  // The signal needs the current number as well as the text; the string read along with it is not
  // used.
  gdouble current = 0;
  gchar* reading = nullptr;
  atk_value_get_value_and_text(ATK_VALUE(accessible), &current, &reading);
  g_free(reading);
  g_signal_emit_by_name(accessible, "value-changed", current, traits.valueText->c_str());
}

std::string accessibleValueText(Gtk::Widget& widget) {
  AtkObject* accessible = gtk_widget_get_accessible(widget.gobj());
  if (!ATK_IS_VALUE(accessible)) return {};
  gdouble current = 0;
  gchar* text = nullptr;
  atk_value_get_value_and_text(ATK_VALUE(accessible), &current, &text);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

void setAccessiblePress(Gtk::Widget& widget, std::function<void()> press) {
  traitsOf(widget.gobj()).press = std::move(press);
}

// Glib::ObjectBase is a virtual base, so a class derived from this one has to pass a type name
// itself.
ExpanderButton::ExpanderButton() : Glib::ObjectBase("VvExpanderButton") {
  installAccessibleTraits(*this);
  setAccessibleState(*this, ATK_STATE_EXPANDABLE, true);
  setAccessibleState(*this, ATK_STATE_EXPANDED, false);
}

void ExpanderButton::setExpanded(bool expanded) {
  setAccessibleState(*this, ATK_STATE_EXPANDED, expanded);
}

SegmentButton::SegmentButton() : Glib::ObjectBase("VvSegmentButton") {
  installAccessibleTraits(*this);
  setAccessibleRole(*this, ATK_ROLE_TOGGLE_BUTTON);
  setAccessibleState(*this, ATK_STATE_CHECKABLE, true);
  // Records both states as off from the start.
  setChosen(false);
}

// Checked and pressed move together, so a reader that looks at either one gets the same answer.
void SegmentButton::setChosen(bool chosen) {
  setAccessibleState(*this, ATK_STATE_CHECKED, chosen);
  setAccessibleState(*this, ATK_STATE_PRESSED, chosen);
}

void nameScrollArea(Gtk::ScrolledWindow& area, const std::string& name) {
  area.get_accessible()->set_name(name);
  if (Gtk::Scrollbar* bar = area.get_vscrollbar()) bar->get_accessible()->set_name(name);
  if (Gtk::Scrollbar* bar = area.get_hscrollbar()) bar->get_accessible()->set_name(name);
}

}  // namespace vv
