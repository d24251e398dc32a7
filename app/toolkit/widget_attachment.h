#pragma once
// Data of ours attached to a toolkit widget for as long as the widget lives, found again by its
// type: what the widget's accessible reads when a screen reader asks. UI thread only.

#include <glib-object.h>

#include <typeinfo>

namespace vv {

template <class T>
GQuark widgetAttachmentQuark() {
  static const GQuark quark = g_quark_from_string(typeid(T).name());
  return quark;
}

// The attached T, or null when none is (or when `object` is null).
template <class T>
T* findWidgetAttachment(gpointer object) {
  return object == nullptr
             ? nullptr
             : static_cast<T*>(g_object_get_qdata(G_OBJECT(object), widgetAttachmentQuark<T>()));
}

// The attached T, made (default-constructed) on first use and deleted with the widget.
template <class T>
T& widgetAttachment(gpointer object) {
  if (T* found = findWidgetAttachment<T>(object)) return *found;
  auto* made = new T;
  g_object_set_qdata_full(G_OBJECT(object), widgetAttachmentQuark<T>(), made,
                          [](gpointer data) { delete static_cast<T*>(data); });
  return *made;
}

}  // namespace vv
