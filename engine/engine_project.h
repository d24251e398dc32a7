#pragma once
// The engine project: what the engine runs. Holds the application library's location and the
// entry-point arguments (the command line without the program path).

#include <glib-object.h>

#include "engine/engine_export.h"

G_BEGIN_DECLS

#define VV_TYPE_ENGINE_PROJECT (vv_engine_project_get_type())
VV_ENGINE_EXPORT G_DECLARE_FINAL_TYPE(VvEngineProject, vv_engine_project, VV, ENGINE_PROJECT,
                                      GObject)

// A project with the default asset locations: the application library is
// `libvelvarine-app.so` in the folder of the engine library itself. Returns a new reference.
VV_ENGINE_EXPORT VvEngineProject* vv_engine_project_new(void);

// Copies `arguments` (NULL-terminated; NULL means none) as the entry point's arguments.
VV_ENGINE_EXPORT void vv_engine_project_set_entrypoint_arguments(VvEngineProject* project,
                                                                 char** arguments);
// The arguments (NULL-terminated, never NULL). Owned by the project.
VV_ENGINE_EXPORT const char* const* vv_engine_project_get_entrypoint_arguments(
    VvEngineProject* project);

// The application library to load. Owned by the project.
VV_ENGINE_EXPORT const char* vv_engine_project_get_app_library_path(VvEngineProject* project);
VV_ENGINE_EXPORT void vv_engine_project_set_app_library_path(VvEngineProject* project,
                                                             const char* path);

G_END_DECLS
