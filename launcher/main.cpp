/*
 * Asks for the application library's preload before creating the GTK application, then blocks in
 * its run and returns its status.
 */
#include "engine/app_library.h"
#include "engine/library_location.h"
#include "engine/startup_trace.h"
#include "launcher/my_application.h"

int main(int argc, char** argv) {
  vv::traceStartupMilestone("process start");
  vv::preloadAppLibrary(vv::defaultAppLibraryPath());
  MyApplication* app = my_application_new();
  int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
