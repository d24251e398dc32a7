/*
 * Holds the settings for starting the application library, its arguments and its path, as a
 * reference-counted GObject. Creation fills in defaults, setters replace them with private copies,
 * and finalization frees them. Getters lend the stored pointers, which last until the next
 * matching set or the end of the object.
 */
#include "engine/engine_project.h"

#include "engine/library_location.h"

struct _VvEngineProject {
  GObject parent_instance;
  char** arguments;
  char* app_library_path;
};

// Generates the type registration and the parent class pointer, and expects the init and
// class_init functions under exactly these names.
G_DEFINE_TYPE(VvEngineProject, vv_engine_project, G_TYPE_OBJECT)

static void vv_engine_project_finalize(GObject* object) {
  auto* self = VV_ENGINE_PROJECT(object);
  g_clear_pointer(&self->arguments, g_strfreev);
  g_clear_pointer(&self->app_library_path, g_free);
  // Chaining up comes last, since the parent's finalize ends the instance.
  G_OBJECT_CLASS(vv_engine_project_parent_class)->finalize(object);
}

static void vv_engine_project_class_init(VvEngineProjectClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = vv_engine_project_finalize;
}

static void vv_engine_project_init(VvEngineProject* self) {
  // A single NULL entry is an empty argument list, so readers can walk it without a null check.
  self->arguments = g_new0(char*, 1);
  self->app_library_path = g_strdup(vv::defaultAppLibraryPath().c_str());
}

VvEngineProject* vv_engine_project_new(void) {
  return VV_ENGINE_PROJECT(g_object_new(VV_TYPE_ENGINE_PROJECT, nullptr));
}

void vv_engine_project_set_entrypoint_arguments(VvEngineProject* project, char** arguments) {
  g_return_if_fail(VV_IS_ENGINE_PROJECT(project));
  g_strfreev(project->arguments);
  project->arguments = arguments ? g_strdupv(arguments) : g_new0(char*, 1);
}

const char* const* vv_engine_project_get_entrypoint_arguments(VvEngineProject* project) {
  g_return_val_if_fail(VV_IS_ENGINE_PROJECT(project), nullptr);
  return project->arguments;
}

const char* vv_engine_project_get_app_library_path(VvEngineProject* project) {
  g_return_val_if_fail(VV_IS_ENGINE_PROJECT(project), nullptr);
  return project->app_library_path;
}

void vv_engine_project_set_app_library_path(VvEngineProject* project, const char* path) {
  g_return_if_fail(VV_IS_ENGINE_PROJECT(project));
  g_free(project->app_library_path);
  // A null path is stored as null; it does not bring back the default.
  project->app_library_path = g_strdup(path);
}
