/*
 * Gives a widget that paints itself an ATK accessible, answering from a plain description, the
 * face, kept on the widget. A new face is stored first; then, if an accessible exists, apply
 * compares it with the old one, updates role, name, description and child parts, and emits the
 * matching signals. The text, value and extents getters copy nothing beforehand: they look up the
 * stored face on each call, and a part finds its entry there by index. The drawn type has to be
 * installed on the widget's class before its accessible is made; initialize then loads the face
 * without announcing it.
 */
#include "app/toolkit/drawn_accessible.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <cmath>
#include <cstring>

#include "app/toolkit/widget_attachment.h"
#include "base/text_spans.h"
#include "base/utf8.h"

namespace vv {
namespace {

// Kept on the widget, so that a face set before any screen reader asked is there when one does.
struct DrawnState {
  DrawnAccessibleFace face;
  // When set, it is asked as the accessible is made and on each refresh after that; its answer
  // replaces the whole face.
  std::function<DrawnAccessibleFace()> source;
  AtkObject* accessible = nullptr;  // the widget's drawn accessible once made; not owned
};

// For reading: callers check for null and answer as if nothing were drawn. Code that stores
// something uses stateOf, which hands out a reference.
DrawnState* findState(GtkWidget* widget) {
  return findWidgetAttachment<DrawnState>(widget);
}
DrawnState& stateOf(GtkWidget* widget) {
  return widgetAttachment<DrawnState>(widget);
}

}  // namespace
}  // namespace vv

// ---- GObject types ------------------------------------------------------------------------------

struct VvDrawnAccessible {
  GtkWidgetAccessible parent;
  // Slot i holds the part whose index is i. GObject allocates instances without running C++
  // constructors, so the vector is a pointer, made in the init function and deleted in finalize.
  std::vector<AtkObject*>* parts;  // owned references
};
struct VvDrawnAccessibleClass {
  GtkWidgetAccessibleClass parent_class;
};

// One drawn thing inside the widget; it reads its data from its owner's face by index.
struct VvDrawnPart {
  AtkObject parent;
  VvDrawnAccessible* owner;  // cleared when the owner goes
  // The same position is used in the owner's parts and in the face's parts.
  int index;
};
struct VvDrawnPartClass {
  AtkObjectClass parent_class;
};

static void vv_drawn_text_init(AtkTextIface* iface);
static void vv_drawn_value_init(AtkValueIface* iface);
static void vv_drawn_part_component_init(AtkComponentIface* iface);

// Both types share one text interface, and textOf tells them apart. Only the widget's accessible
// has a value; only the part adds a component interface here, as GTK's widget accessible brings
// its own.
G_DEFINE_TYPE_WITH_CODE(VvDrawnAccessible, vv_drawn_accessible, GTK_TYPE_WIDGET_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, vv_drawn_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE, vv_drawn_value_init))
G_DEFINE_TYPE_WITH_CODE(VvDrawnPart, vv_drawn_part, ATK_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, vv_drawn_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, vv_drawn_part_component_init))

#define VV_DRAWN_ACCESSIBLE(o) \
  (G_TYPE_CHECK_INSTANCE_CAST((o), vv_drawn_accessible_get_type(), VvDrawnAccessible))
#define VV_IS_DRAWN_PART(o) (G_TYPE_CHECK_INSTANCE_TYPE((o), vv_drawn_part_get_type()))
#define VV_DRAWN_PART(o) (G_TYPE_CHECK_INSTANCE_CAST((o), vv_drawn_part_get_type(), VvDrawnPart))

namespace vv {
namespace {

GtkWidget* widgetOf(VvDrawnAccessible* accessible) {
  return accessible == nullptr ? nullptr : gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
}

// Points into the widget's state, so a reader sees the latest face. Don't keep the pointer across
// setDrawnAccessibleFace, which replaces what it points to.
const DrawnAccessibleFace* faceOf(VvDrawnAccessible* accessible) {
  DrawnState* state = findState(widgetOf(accessible));
  return state == nullptr ? nullptr : &state->face;
}

// The index is checked on each read because the new face is stored before the parts are rebuilt:
// when a face shrinks from three parts to one, part 2 gets null here until it is dropped.
const DrawnAccessiblePart* partData(VvDrawnPart* part) {
  const DrawnAccessibleFace* face = faceOf(part->owner);
  if (face == nullptr || part->index < 0 || part->index >= static_cast<int>(face->parts.size()))
    return nullptr;
  return &face->parts[part->index];
}

// Roles for which the name may stand in for a missing text.
bool isTextRole(AtkRole role) {
  return role == ATK_ROLE_LABEL || role == ATK_ROLE_HEADING || role == ATK_ROLE_STATIC ||
         role == ATK_ROLE_PARAGRAPH || role == ATK_ROLE_TEXT;
}

// The text an object reads out through the text interface.
std::string textOf(AtkText* text) {
  if (VV_IS_DRAWN_PART(text)) {
    const DrawnAccessiblePart* part = partData(VV_DRAWN_PART(text));
    if (part == nullptr) return {};
    // A label named "Home" with no text reads out "Home"; an image with the same name and no text
    // reads out nothing.
    return !part->text.empty() || !isTextRole(part->role) ? part->text : part->name;
  }
  const DrawnAccessibleFace* face = faceOf(VV_DRAWN_ACCESSIBLE(text));
  return face == nullptr ? std::string() : face->text;
}

// A string_view need not end in a zero byte, so the length is passed and g_strndup adds the
// terminator. The caller frees the result with g_free, as ATK's text getters require.
gchar* copyText(std::string_view text) {
  return g_strndup(text.data(), text.size());
}

// Word start and word end give the same word span. Sentence boundaries have no unit of their own
// and fall to the line, as line boundaries do.
TextUnit unitOf(AtkTextBoundary boundary) {
  switch (boundary) {
    case ATK_TEXT_BOUNDARY_CHAR:
      return TextUnit::character;
    case ATK_TEXT_BOUNDARY_WORD_START:
    case ATK_TEXT_BOUNDARY_WORD_END:
      return TextUnit::word;
    default:
      return TextUnit::line;
  }
}

// Sentence and paragraph are answered with the line, like the line granularity itself.
TextUnit unitOf(AtkTextGranularity granularity) {
  switch (granularity) {
    case ATK_TEXT_GRANULARITY_CHAR:
      return TextUnit::character;
    case ATK_TEXT_GRANULARITY_WORD:
      return TextUnit::word;
    default:
      return TextUnit::line;
  }
}

// Works for both the older boundary call and the newer granularity call. A negative offset counts
// as 0; start and end are written unchecked, so they must point somewhere.
gchar* spanText(AtkText* object, gint offset, TextUnit unit, gint* start, gint* end) {
  const std::string text = textOf(object);
  const TextSpan span = textSpanAt(text, offset < 0 ? 0 : static_cast<size_t>(offset), unit);
  *start = static_cast<gint>(span.start);
  *end = static_cast<gint>(span.end);
  // The slice looks into the local string, so it is copied before that string goes.
  return copyText(utf8Slice(text, span.start, span.end));
}

// Where the widget lies, in the coordinates asked for.
void widgetExtents(VvDrawnAccessible* owner, gint* x, gint* y, gint* width, gint* height,
                   AtkCoordType coords) {
  *x = *y = *width = *height = 0;
  // A part whose owner has gone reports an empty rectangle at 0, 0.
  if (owner == nullptr) return;
  atk_component_get_extents(ATK_COMPONENT(owner), x, y, width, height, coords);
}

}  // namespace
}  // namespace vv

// ---- the text interface (the widget's own text, or a part's) ------------------------------------

static gchar* vv_drawn_get_text(AtkText* text, gint start, gint end) {
  // Offsets count characters, not bytes, and a negative end means up to the end. For "héllo" the
  // count is 5, so start 1 and end -1 slice from 1 to 5 and give "éllo". The string needs a name
  // because the slice is only a view of it.
  const std::string all = vv::textOf(text);
  const size_t count = vv::utf8Length(all);
  const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
  const size_t to = end < 0 ? count : static_cast<size_t>(end);
  return vv::copyText(vv::utf8Slice(all, from, to));
}

static gint vv_drawn_get_character_count(AtkText* text) {
  return static_cast<gint>(vv::utf8Length(vv::textOf(text)));
}

static gunichar vv_drawn_get_character_at_offset(AtkText* text, gint offset) {
  const std::string all = vv::textOf(text);
  // A negative offset asks for the slice from 0 to 0, which is empty and so gives character 0.
  const std::string_view one =
      vv::utf8Slice(all, offset < 0 ? 0 : offset, offset < 0 ? 0 : offset + 1);
  return one.empty() ? 0 : g_utf8_get_char(std::string(one).c_str());
}

static gchar* vv_drawn_get_text_at_offset(AtkText* text, gint offset, AtkTextBoundary boundary,
                                          gint* start, gint* end) {
  return vv::spanText(text, offset, vv::unitOf(boundary), start, end);
}

static gchar* vv_drawn_get_string_at_offset(AtkText* text, gint offset,
                                            AtkTextGranularity granularity, gint* start,
                                            gint* end) {
  return vv::spanText(text, offset, vv::unitOf(granularity), start, end);
}

// The face carries no caret, so the position is constant.
static gint vv_drawn_get_caret_offset(AtkText*) {
  return 0;
}

static void vv_drawn_text_init(AtkTextIface* iface) {
  iface->get_text = vv_drawn_get_text;
  iface->get_character_count = vv_drawn_get_character_count;
  iface->get_character_at_offset = vv_drawn_get_character_at_offset;
  iface->get_text_at_offset = vv_drawn_get_text_at_offset;
  iface->get_string_at_offset = vv_drawn_get_string_at_offset;
  iface->get_caret_offset = vv_drawn_get_caret_offset;
}

// ---- the value interface (the widget's own value) -----------------------------------------------

static const vv::DrawnAccessibleValue* vv_drawn_value(AtkValue* value) {
  const vv::DrawnAccessibleFace* face = vv::faceOf(VV_DRAWN_ACCESSIBLE(value));
  return face == nullptr || !face->value ? nullptr : &*face->value;
}

// Either output may be null when the caller doesn't want it. The text is a fresh copy for the
// caller to free, or null when the value has no wording and the number has to speak for itself.
static void vv_drawn_get_value_and_text(AtkValue* object, gdouble* current, gchar** text) {
  const vv::DrawnAccessibleValue* value = vv_drawn_value(object);
  if (current != nullptr) *current = value == nullptr ? 0 : value->current;
  if (text != nullptr)
    *text = value == nullptr || value->text.empty() ? nullptr : g_strdup(value->text.c_str());
}

// The caller owns the new range. Without a value there is none, rather than a made-up 0 to 1.
static AtkRange* vv_drawn_get_range(AtkValue* object) {
  const vv::DrawnAccessibleValue* value = vv_drawn_value(object);
  if (value == nullptr) return nullptr;
  return atk_range_new(value->minimum, value->maximum, nullptr);
}

// One of the value's numbers as a GValue (the older form of the interface).
static void vv_drawn_number(AtkValue* object, GValue* out, double vv::DrawnAccessibleValue::*which) {
  const vv::DrawnAccessibleValue* value = vv_drawn_value(object);
  // g_value_init accepts only a zeroed GValue, and the caller's memory may hold anything.
  memset(out, 0, sizeof(GValue));
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, value == nullptr ? 0 : value->*which);
}

static void vv_drawn_get_current_value(AtkValue* object, GValue* out) {
  vv_drawn_number(object, out, &vv::DrawnAccessibleValue::current);
}

static void vv_drawn_get_minimum_value(AtkValue* object, GValue* out) {
  vv_drawn_number(object, out, &vv::DrawnAccessibleValue::minimum);
}

static void vv_drawn_get_maximum_value(AtkValue* object, GValue* out) {
  vv_drawn_number(object, out, &vv::DrawnAccessibleValue::maximum);
}

// Fills in both the newer calls (value with text, range) and the older GValue ones; all of them
// read the same stored value, so they agree.
static void vv_drawn_value_init(AtkValueIface* iface) {
  iface->get_value_and_text = vv_drawn_get_value_and_text;
  iface->get_range = vv_drawn_get_range;
  iface->get_current_value = vv_drawn_get_current_value;
  iface->get_minimum_value = vv_drawn_get_minimum_value;
  iface->get_maximum_value = vv_drawn_get_maximum_value;
}

// ---- the part: its place, states and index ------------------------------------------------------

static void vv_drawn_part_get_extents(AtkComponent* component, gint* x, gint* y, gint* width,
                                      gint* height, AtkCoordType coords) {
  VvDrawnPart* part = VV_DRAWN_PART(component);
  // The owner's place comes first because it is already in the coordinates asked for; the part's
  // bounds are then added to it. With the widget at 100, 50 and bounds at 10.4, 20.6, the part
  // lies at 110, 71.
  vv::widgetExtents(part->owner, x, y, width, height, coords);
  const vv::DrawnAccessiblePart* data = vv::partData(part);
  // Without data the position stays the owner's, but the size must not, or the part would seem to
  // cover the whole widget.
  if (data == nullptr) {
    *width = *height = 0;
    return;
  }
  *x += static_cast<gint>(std::lround(data->bounds.x));
  *y += static_cast<gint>(std::lround(data->bounds.y));
  *width = static_cast<gint>(std::lround(data->bounds.width));
  *height = static_cast<gint>(std::lround(data->bounds.height));
}

static void vv_drawn_part_component_init(AtkComponentIface* iface) {
  iface->get_extents = vv_drawn_part_get_extents;
}

static gint vv_drawn_part_get_index_in_parent(AtkObject* object) {
  return VV_DRAWN_PART(object)->index;
}

// Builds on the parent's state set, which the caller owns. A part that has lost its widget or its
// entry in the face is marked defunct and gets no further state from here; otherwise visibility
// follows the widget, "visible" from its own flag and "showing" from being mapped.
static AtkStateSet* vv_drawn_part_ref_state_set(AtkObject* object) {
  AtkStateSet* states = ATK_OBJECT_CLASS(vv_drawn_part_parent_class)->ref_state_set(object);
  VvDrawnPart* part = VV_DRAWN_PART(object);
  GtkWidget* widget = vv::widgetOf(part->owner);
  if (widget == nullptr || vv::partData(part) == nullptr) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  atk_state_set_add_state(states, ATK_STATE_ENABLED);
  if (gtk_widget_get_visible(widget)) atk_state_set_add_state(states, ATK_STATE_VISIBLE);
  if (gtk_widget_get_mapped(widget)) atk_state_set_add_state(states, ATK_STATE_SHOWING);
  return states;
}

static void vv_drawn_part_class_init(VvDrawnPartClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_index_in_parent = vv_drawn_part_get_index_in_parent;
  atk->ref_state_set = vv_drawn_part_ref_state_set;
}

// Until makePart sets the owner, the part counts as defunct.
static void vv_drawn_part_init(VvDrawnPart* part) {
  part->owner = nullptr;
  part->index = 0;
}

// ---- the widget's accessible: its parts as children ---------------------------------------------

namespace vv {
namespace {

// The caller takes over the one reference returned. Role and name are copied into the ATK object,
// while text and bounds stay in the face, so a changed role needs a new part but a changed place
// doesn't. The owner is a plain pointer that dropParts clears.
AtkObject* makePart(VvDrawnAccessible* owner, int index, const DrawnAccessiblePart& data) {
  auto* part = VV_DRAWN_PART(g_object_new(vv_drawn_part_get_type(), nullptr));
  part->owner = owner;
  part->index = index;
  AtkObject* object = ATK_OBJECT(part);
  atk_object_set_parent(object, ATK_OBJECT(owner));
  atk_object_set_role(object, data.role);
  atk_object_set_name(object, data.name.c_str());
  return object;
}

void dropParts(VvDrawnAccessible* owner, bool announce) {
  auto& parts = *owner->parts;
  // Goes from the last to the first, so that removing one never shifts the index of those still to
  // be announced: three parts go as 2, 1, 0.
  for (size_t i = parts.size(); i-- > 0;) {
    // Someone else may still hold a reference to the part; without an owner it answers as defunct
    // instead of reading another part's data.
    VV_DRAWN_PART(parts[i])->owner = nullptr;
    if (announce)
      g_signal_emit_by_name(owner, "children-changed::remove", static_cast<gint>(i), parts[i]);
    // Released only after the signal, which passes the part along.
    g_object_unref(parts[i]);
  }
  parts.clear();
}

// Reports any change as the whole old text removed and the whole new text inserted, with lengths
// in characters. From "Page" to an empty text there is just a removal at 0 of length 4. The old
// text travels with the signal, since the stored face already holds the new one.
void announceText(AtkObject* object, const std::string& before, const std::string& after) {
  if (before == after) return;
  if (!before.empty())
    g_signal_emit_by_name(object, "text-remove", 0, static_cast<gint>(utf8Length(before)),
                          before.c_str());
  if (!after.empty())
    g_signal_emit_by_name(object, "text-insert", 0, static_cast<gint>(utf8Length(after)),
                          after.c_str());
}

// Decides whether the part objects can be kept. Two labels with new texts keep theirs; if one
// becomes an image, all are rebuilt.
bool sameShape(const std::vector<DrawnAccessiblePart>& a,
               const std::vector<DrawnAccessiblePart>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].role != b[i].role) return false;
  }
  return true;
}

// Brings the accessible in line with `face`, announcing what changed since `before`.
void apply(VvDrawnAccessible* owner, const DrawnAccessibleFace& before,
           const DrawnAccessibleFace& face, bool announce) {
  AtkObject* object = ATK_OBJECT(owner);
  atk_object_set_role(object, face.role);
  // An empty name is written only to clear an earlier one; otherwise whatever name the accessible
  // has is left alone. The description follows the same rule.
  if (!face.name.empty() || !before.name.empty()) atk_object_set_name(object, face.name.c_str());
  if (!face.description.empty() || !before.description.empty())
    atk_object_set_description(object, face.description.c_str());
  // The silent way, used while the accessible is being made: the parts are built afresh and no
  // change signals are emitted for text, value or children.
  if (!announce) {
    dropParts(owner, false);
    for (size_t i = 0; i < face.parts.size(); ++i)
      owner->parts->push_back(makePart(owner, static_cast<int>(i), face.parts[i]));
    return;
  }
  announceText(object, before.text, face.text);
  // A value that appears or changes is announced; one that is withdrawn is not. Both the property
  // notification and the newer signal are sent, so listeners to either form hear it.
  if (face.value && face.value != before.value) {
    g_object_notify(G_OBJECT(owner), "accessible-value");
    g_signal_emit_by_name(owner, "value-changed", face.value->current,
                          face.value->text.empty() ? nullptr : face.value->text.c_str());
  }
  // The part objects match the parts of `before` one to one, so with an equal shape the index i is
  // valid in all three lists. Changed bounds need nothing here, as get_extents reads them from the
  // face.
  if (sameShape(before.parts, face.parts)) {
    for (size_t i = 0; i < face.parts.size(); ++i) {
      AtkObject* part = (*owner->parts)[i];
      atk_object_set_name(part, face.parts[i].name.c_str());
      announceText(part, before.parts[i].text, face.parts[i].text);
    }
    return;
  }
  dropParts(owner, true);
  for (size_t i = 0; i < face.parts.size(); ++i) {
    AtkObject* part = makePart(owner, static_cast<int>(i), face.parts[i]);
    // Added to the list before the signal, so that a listener asking for child i finds it.
    owner->parts->push_back(part);
    g_signal_emit_by_name(owner, "children-changed::add", static_cast<gint>(i), part);
  }
}

}  // namespace
}  // namespace vv

static gint vv_drawn_accessible_get_n_children(AtkObject* object) {
  return static_cast<gint>(VV_DRAWN_ACCESSIBLE(object)->parts->size());
}

// Returns a new reference that the caller must release, or null for an index out of range.
static AtkObject* vv_drawn_accessible_ref_child(AtkObject* object, gint index) {
  auto& parts = *VV_DRAWN_ACCESSIBLE(object)->parts;
  if (index < 0 || index >= static_cast<gint>(parts.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(parts[index]));
}

static void vv_drawn_accessible_initialize(AtkObject* object, gpointer data) {
  ATK_OBJECT_CLASS(vv_drawn_accessible_parent_class)->initialize(object, data);
  vv::DrawnState& state = vv::stateOf(GTK_WIDGET(data));
  // From here on setDrawnAccessibleFace announces changes instead of only storing them.
  state.accessible = object;
  // A source wins over a face set earlier; this is the first time it is asked if it was set before
  // the accessible existed.
  if (state.source) state.face = state.source();
  // Compared with an empty face, so that everything present is filled in.
  vv::apply(VV_DRAWN_ACCESSIBLE(object), {}, state.face, false);
}

// Forgets the accessible when it parts from its widget, so that later faces are only stored. The
// comparison keeps another accessible recorded on the same widget from being forgotten by mistake.
static void vv_drawn_accessible_widget_unset(GtkAccessible* accessible) {
  GtkWidget* widget = gtk_accessible_get_widget(accessible);
  if (vv::DrawnState* state = vv::findState(widget);
      state != nullptr && state->accessible == ATK_OBJECT(accessible))
    state->accessible = nullptr;
  GTK_ACCESSIBLE_CLASS(vv_drawn_accessible_parent_class)->widget_unset(accessible);
}

static void vv_drawn_accessible_finalize(GObject* object) {
  auto* owner = VV_DRAWN_ACCESSIBLE(object);
  vv::dropParts(owner, false);
  // Deleted only after dropParts has walked it.
  delete owner->parts;
  G_OBJECT_CLASS(vv_drawn_accessible_parent_class)->finalize(object);
}

static void vv_drawn_accessible_class_init(VvDrawnAccessibleClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = vv_drawn_accessible_finalize;
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->initialize = vv_drawn_accessible_initialize;
  atk->get_n_children = vv_drawn_accessible_get_n_children;
  atk->ref_child = vv_drawn_accessible_ref_child;
  GTK_ACCESSIBLE_CLASS(klass)->widget_unset = vv_drawn_accessible_widget_unset;
}

static void vv_drawn_accessible_init(VvDrawnAccessible* accessible) {
  accessible->parts = new std::vector<AtkObject*>;
}

// ---- the public face ----------------------------------------------------------------------------

namespace vv {

// Call it before anything asks for the widget's accessible, since one already made keeps its type.
// When the class check fails, a critical warning is logged and the type isn't installed.
void installDrawnAccessible(Gtk::Widget& widget) {
  GtkWidgetClass* klass = GTK_WIDGET_GET_CLASS(widget.gobj());
  // A class shared with other widgets would change their accessibles too.
  g_return_if_fail(g_str_has_prefix(G_OBJECT_CLASS_NAME(klass), "gtkmm__CustomObject_"));
  gtk_widget_class_set_accessible_type(klass, vv_drawn_accessible_get_type());
  stateOf(widget.gobj());
}

void setDrawnAccessibleFace(Gtk::Widget& widget, DrawnAccessibleFace face) {
  DrawnState& state = stateOf(widget.gobj());
  // An equal face ends here, so callers may pass the same one repeatedly without any signals.
  if (state.face == face) return;
  DrawnAccessibleFace before = std::move(state.face);
  // Stored before apply runs, because listeners may read back through the accessible during a
  // signal and must get the new content.
  state.face = std::move(face);
  if (state.accessible != nullptr)
    apply(VV_DRAWN_ACCESSIBLE(state.accessible), before, state.face, true);
}

// Before an accessible exists the refresh does nothing, so setting a source costs no work;
// afterwards the source is asked at once.
void setDrawnAccessibleSource(Gtk::Widget& widget, std::function<DrawnAccessibleFace()> source) {
  stateOf(widget.gobj()).source = std::move(source);
  refreshDrawnAccessible(widget);
}

void refreshDrawnAccessible(Gtk::Widget& widget) {
  DrawnState& state = stateOf(widget.gobj());
  // Goes through setDrawnAccessibleFace, so a source that returns the same face announces nothing.
  if (state.accessible != nullptr && state.source) setDrawnAccessibleFace(widget, state.source());
}

}  // namespace vv
