#pragma once
// The engine view: the GTK widget in which the application library puts its widget tree.
//
// When realized it loads the project's application library and, on the next main-loop turn
// (after the launcher has registered the plug-ins), calls its entry point with the project's
// arguments and a host object (engine_host.h). It paints its background colour behind the
// application, emits "first-frame" once the first frame with the application's content has been
// drawn, and routes the window's close request through the application's exit-request hooks.

#include <gtk/gtk.h>

#include "engine/engine_export.h"
#include "engine/engine_project.h"
#include "engine/plugin_registry.h"

G_BEGIN_DECLS

#define VV_TYPE_ENGINE_VIEW (vv_engine_view_get_type())
VV_ENGINE_EXPORT G_DECLARE_FINAL_TYPE(VvEngineView, vv_engine_view, VV, ENGINE_VIEW, GtkEventBox)

// A view that runs `project` (a reference is taken). Returns a floating reference.
VV_ENGINE_EXPORT VvEngineView* vv_engine_view_new(VvEngineProject* project);

VV_ENGINE_EXPORT void vv_engine_view_set_background_color(VvEngineView* view, const GdkRGBA* color);
VV_ENGINE_EXPORT void vv_engine_view_get_background_color(VvEngineView* view, GdkRGBA* color);

// The view's plug-in registry. Borrowed; lives as long as the view.
VV_ENGINE_EXPORT VvPluginRegistry* vv_engine_view_get_registry(VvEngineView* view);

// Whether "first-frame" has been emitted.
VV_ENGINE_EXPORT gboolean vv_engine_view_has_drawn_first_frame(VvEngineView* view);

G_END_DECLS
