/*
 * Runs an application inside a GTK event box: realizing the widget loads the application library
 * and queues an idle call, which builds the host and passes it to the entry point. Once there is a
 * child, the first-frame signal is reached in one of two ways: an idle check while the view is
 * unmapped, or the frame clock's after-paint once it is drawn. Closing the window goes through the
 * exit gate, which, when it has hooks, holds the window until they agree. The shared state sits in
 * priv, and dispose must remove the pending sources and handlers that refer to it.
 */
#include "engine/engine_view.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/app_library.h"
#include "engine/engine_view_host.h"
#include "engine/exit_request_gate.h"

namespace {

// Created in init and deleted in finalize. After dispose it still exists with its references and
// sources cleared.
struct EngineViewPrivate {
  VvEngineProject* project = nullptr;
  VvPluginRegistry* registry = nullptr;
  GdkRGBA background{0, 0, 0, 1};

  bool firstFrameEmitted = false;
  GdkFrameClock* frameClock = nullptr;  // while waiting for the end of the first frame
  gulong afterPaintHandler = 0;
  guint offscreenFrameSource = 0;

  bool started = false;
  guint entryPointSource = 0;
  vv::AppEntryPoint entryPoint = nullptr;
  // Declared before host, which refers to it: members are destroyed in reverse order, so the host
  // goes first.
  vv::ExitRequestGate exitGate;
  std::unique_ptr<vv::EngineViewHost> host;

  GtkWidget* toplevel = nullptr;  // the window whose close request we route
  gulong deleteHandler = 0;
};

guint firstFrameSignal = 0;

}  // namespace

struct _VvEngineView {
  GtkEventBox parent_instance;
  // GObject hands out zeroed memory without running C++ constructors, so the members that need
  // them live behind this pointer.
  EngineViewPrivate* priv;
};

G_DEFINE_TYPE(VvEngineView, vv_engine_view, GTK_TYPE_EVENT_BOX)

static void emit_first_frame(VvEngineView* self) {
  auto* p = self->priv;
  if (p->firstFrameEmitted) return;
  // Set before emitting, so a listener that asks for the state already gets TRUE and a nested call
  // cannot emit twice.
  p->firstFrameEmitted = true;
  g_signal_emit(self, firstFrameSignal, 0);
}

static void stop_waiting_for_frame(EngineViewPrivate* p) {
  // A non-zero handler id implies a held clock, since draw sets both together. With neither set
  // this does nothing, so dispose can call it unconditionally.
  if (p->afterPaintHandler) g_signal_handler_disconnect(p->frameClock, p->afterPaintHandler);
  p->afterPaintHandler = 0;
  g_clear_object(&p->frameClock);
}

static void on_after_paint(GdkFrameClock*, VvEngineView* self) {
  // Disconnected before the signal goes out: the clock would otherwise call again after the next
  // paint.
  stop_waiting_for_frame(self->priv);
  emit_first_frame(self);
}

// While the window is hidden nothing is painted on screen: the engine counts the first frame as
// rendered once the application's content is in place, so that the launcher can show the window.
static gboolean on_offscreen_frame(gpointer data) {
  auto* self = VV_ENGINE_VIEW(data);
  // The source ends with this call, so its id must not stay behind for dispose to remove.
  self->priv->offscreenFrameSource = 0;
  // A view mapped in the meantime is left to draw, which reports the frame after a real paint.
  if (!self->priv->firstFrameEmitted && gtk_bin_get_child(GTK_BIN(self)) &&
      !gtk_widget_get_mapped(GTK_WIDGET(self))) {
    emit_first_frame(self);
  }
  return G_SOURCE_REMOVE;
}

static gboolean on_run_entry_point(gpointer data) {
  auto* self = VV_ENGINE_VIEW(data);
  auto* p = self->priv;
  p->entryPointSource = 0;
  // The application gets a bare pointer to the host, so the host stays in priv until dispose
  // instead of ending with this call.
  p->host = std::make_unique<vv::EngineViewHost>(GTK_CONTAINER(self), p->registry, p->exitGate);
  const char* const* args = vv_engine_project_get_entrypoint_arguments(p->project);
  p->entryPoint(static_cast<int>(g_strv_length(const_cast<char**>(args))), args, p->host.get());
  return G_SOURCE_REMOVE;
}

static void start_engine(VvEngineView* self) {
  auto* p = self->priv;
  // GTK can realize a widget again after unrealizing it, for example when it moves to another
  // window; the application is still started only once.
  if (p->started) return;
  p->started = true;
  const char* path = vv_engine_project_get_app_library_path(p->project);
  auto load = vv::loadAppLibrary(path ? path : "");
  if (!load.entryPoint) {
    // Without its application the program cannot do anything: end it with a reason.
    g_printerr("Cannot start the application: %s\n", load.error.c_str());
    std::exit(EXIT_FAILURE);
  }
  p->entryPoint = load.entryPoint;
  // The entry point runs on the next turn of the main loop, once the launcher has registered
  // the plug-ins.
  p->entryPointSource = g_idle_add_full(G_PRIORITY_HIGH_IDLE, on_run_entry_point, self, nullptr);
}

static gboolean destroy_window_idle(gpointer data) {
  gtk_widget_destroy(GTK_WIDGET(data));
  return G_SOURCE_REMOVE;
}

static gboolean on_window_delete(GtkWidget* window, GdkEvent*, VvEngineView* self) {
  auto* p = self->priv;
  // FALSE lets GTK go on to its default, which destroys the window; TRUE keeps it open.
  if (!p->exitGate.hasHooks()) return FALSE;
  if (p->exitGate.isPending()) return TRUE;
  // std::function needs a copyable callable, so the window reference travels in a shared_ptr. It
  // keeps the window object valid however late the answer comes.
  auto keep = std::shared_ptr<GtkWidget>(GTK_WIDGET(g_object_ref(window)),
                                         [](GtkWidget* w) { g_object_unref(w); });
  p->exitGate.request([keep](bool mayExit) {
    if (!mayExit) return;
    // The answer may arrive inside this very handler, so the destruction waits for an idle call
    // with its own reference. gtk_widget_destroy sends no delete-event, so the hooks are not asked
    // again.
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, destroy_window_idle, g_object_ref(keep.get()),
                    g_object_unref);
  });
  return TRUE;
}

static void disconnect_toplevel(EngineViewPrivate* p) {
  // Null when no window is tracked, or when the weak pointer was cleared because the window went
  // away, taking its handler with it.
  if (!p->toplevel) return;
  if (p->deleteHandler) g_signal_handler_disconnect(p->toplevel, p->deleteHandler);
  g_object_remove_weak_pointer(G_OBJECT(p->toplevel), reinterpret_cast<gpointer*>(&p->toplevel));
  p->toplevel = nullptr;
  p->deleteHandler = 0;
}

static void vv_engine_view_hierarchy_changed(GtkWidget* widget, GtkWidget* previous) {
  auto* p = VV_ENGINE_VIEW(widget)->priv;
  if (GTK_WIDGET_CLASS(vv_engine_view_parent_class)->hierarchy_changed)
    GTK_WIDGET_CLASS(vv_engine_view_parent_class)->hierarchy_changed(widget, previous);
  GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
  // gtk_widget_get_toplevel returns the topmost ancestor even if it is no window: a view in a
  // loose box yields the box, which counts as none here.
  if (!gtk_widget_is_toplevel(toplevel) || !GTK_IS_WINDOW(toplevel)) toplevel = nullptr;
  if (toplevel == p->toplevel) return;
  disconnect_toplevel(p);
  if (!toplevel) return;
  p->toplevel = toplevel;
  g_object_add_weak_pointer(G_OBJECT(toplevel), reinterpret_cast<gpointer*>(&p->toplevel));
  // After the default handlers, so that plug-ins watching the close request hear it first.
  p->deleteHandler =
      g_signal_connect_after(toplevel, "delete-event", G_CALLBACK(on_window_delete), widget);
}

static void vv_engine_view_realize(GtkWidget* widget) {
  GTK_WIDGET_CLASS(vv_engine_view_parent_class)->realize(widget);
  start_engine(VV_ENGINE_VIEW(widget));
}

static gboolean vv_engine_view_draw(GtkWidget* widget, cairo_t* cr) {
  auto* self = VV_ENGINE_VIEW(widget);
  auto* p = self->priv;
  cairo_save(cr);
  gdk_cairo_set_source_rgba(cr, &p->background);
  // SOURCE replaces the pixels instead of blending, so a background alpha below 1 ends up in the
  // surface as it is.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
  gboolean handled = GTK_WIDGET_CLASS(vv_engine_view_parent_class)->draw(widget, cr);
  // The content is drawn but the frame is not finished, so the signal waits for after-paint.
  // Checking the handler id keeps another draw before then from connecting twice.
  if (!p->firstFrameEmitted && !p->afterPaintHandler && gtk_bin_get_child(GTK_BIN(widget))) {
    if (GdkFrameClock* clock = gtk_widget_get_frame_clock(widget)) {
      p->frameClock = GDK_FRAME_CLOCK(g_object_ref(clock));
      p->afterPaintHandler =
          g_signal_connect(clock, "after-paint", G_CALLBACK(on_after_paint), self);
    }
  }
  return handled;
}

// The view takes the keyboard focus for the application as a whole, but Tab must travel through
// the application's widgets: a focusable container would otherwise keep the focus to itself.
static gboolean vv_engine_view_focus(GtkWidget* widget, GtkDirectionType direction) {
  // Without a visible child this returns FALSE, and GTK moves the focus on past the view.
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  return child && gtk_widget_get_visible(child) && gtk_widget_child_focus(child, direction);
}

static void vv_engine_view_add(GtkContainer* container, GtkWidget* child) {
  GTK_CONTAINER_CLASS(vv_engine_view_parent_class)->add(container, child);
  auto* self = VV_ENGINE_VIEW(container);
  auto* p = self->priv;
  if (p->firstFrameEmitted || p->offscreenFrameSource) return;
  // A mapped view needs no idle check, as its draw reports the frame. The low priority lets more
  // urgent pending work go first.
  if (!gtk_widget_get_mapped(GTK_WIDGET(self)))
    p->offscreenFrameSource = g_idle_add_full(G_PRIORITY_LOW, on_offscreen_frame, self, nullptr);
}

static void vv_engine_view_dispose(GObject* object) {
  auto* p = VV_ENGINE_VIEW(object)->priv;
  // The idle calls hold a plain pointer to the view, so a source left behind could run on freed
  // memory. Dispose can run more than once, hence the zeroed ids.
  if (p->entryPointSource) g_source_remove(p->entryPointSource);
  if (p->offscreenFrameSource) g_source_remove(p->offscreenFrameSource);
  p->entryPointSource = p->offscreenFrameSource = 0;
  stop_waiting_for_frame(p);
  disconnect_toplevel(p);
  G_OBJECT_CLASS(vv_engine_view_parent_class)->dispose(object);
  // After the children are gone: the application's widgets may still use the host until then.
  p->host.reset();
  // Registrars hold strong references, so dropping ours may not free the registry; running its
  // dispose releases the published interfaces now.
  if (p->registry) g_object_run_dispose(G_OBJECT(p->registry));
  g_clear_object(&p->registry);
  g_clear_object(&p->project);
}

static void vv_engine_view_finalize(GObject* object) {
  delete VV_ENGINE_VIEW(object)->priv;
  G_OBJECT_CLASS(vv_engine_view_parent_class)->finalize(object);
}

static void vv_engine_view_class_init(VvEngineViewClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vv_engine_view_dispose;
  G_OBJECT_CLASS(klass)->finalize = vv_engine_view_finalize;
  GTK_WIDGET_CLASS(klass)->realize = vv_engine_view_realize;
  GTK_WIDGET_CLASS(klass)->draw = vv_engine_view_draw;
  GTK_WIDGET_CLASS(klass)->hierarchy_changed = vv_engine_view_hierarchy_changed;
  GTK_WIDGET_CLASS(klass)->focus = vv_engine_view_focus;
  GTK_CONTAINER_CLASS(klass)->add = vv_engine_view_add;
  // It hosts a whole application's widgets and takes the keyboard where none of them has it.
  gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), ATK_ROLE_EMBEDDED);

  firstFrameSignal = g_signal_new("first-frame", VV_TYPE_ENGINE_VIEW, G_SIGNAL_RUN_LAST, 0, nullptr,
                                  nullptr, nullptr, G_TYPE_NONE, 0);
}

static void vv_engine_view_init(VvEngineView* self) {
  self->priv = new EngineViewPrivate();
  gtk_widget_set_can_focus(GTK_WIDGET(self), TRUE);
  gtk_widget_set_app_paintable(GTK_WIDGET(self), TRUE);
  // The registry points back to the view only weakly, so this ownership forms no cycle.
  self->priv->registry = vv_plugin_registry_new(GTK_WIDGET(self));
}

VvEngineView* vv_engine_view_new(VvEngineProject* project) {
  g_return_val_if_fail(VV_IS_ENGINE_PROJECT(project), nullptr);
  auto* self = VV_ENGINE_VIEW(g_object_new(VV_TYPE_ENGINE_VIEW, nullptr));
  // Set before the caller can realize the view, because start_engine reads the library path from
  // it.
  self->priv->project = VV_ENGINE_PROJECT(g_object_ref(project));
  return self;
}

void vv_engine_view_set_background_color(VvEngineView* view, const GdkRGBA* color) {
  g_return_if_fail(VV_IS_ENGINE_VIEW(view) && color);
  view->priv->background = *color;
  gtk_widget_queue_draw(GTK_WIDGET(view));
}

void vv_engine_view_get_background_color(VvEngineView* view, GdkRGBA* color) {
  g_return_if_fail(VV_IS_ENGINE_VIEW(view) && color);
  *color = view->priv->background;
}

VvPluginRegistry* vv_engine_view_get_registry(VvEngineView* view) {
  g_return_val_if_fail(VV_IS_ENGINE_VIEW(view), nullptr);
  // Null after dispose, which drops the registry.
  return view->priv->registry;
}

gboolean vv_engine_view_has_drawn_first_frame(VvEngineView* view) {
  g_return_val_if_fail(VV_IS_ENGINE_VIEW(view), FALSE);
  return view->priv->firstFrameEmitted;
}
