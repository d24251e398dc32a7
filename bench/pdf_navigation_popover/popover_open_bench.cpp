// Measures, in a 1280 × 800 window showing the generated handbook in the viewer, the time from the
// PDF Navigation shortcut (Alt+N, handed to the window as a key press) until the frame that first
// shows the popover has been painted, against the time of one ordinary frame of the same window
// (a redraw of everything it shows). Runs interleaved; prints medians and their ratio. The goal
// is a ratio of at most 2.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover_body.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_viewer.h"

using namespace vv;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 21;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

template <typename F>
bool runUntil(F done, Clock::duration limit = std::chrono::seconds(30)) {
  const auto until = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > until) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(200);
  }
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Alt+N as the keyboard delivers it to the window's action dispatcher.
bool pressShortcut(AppActionDispatcher& dispatcher, Gtk::Window& window) {
  GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
  event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->key.send_event = TRUE;
  event->key.time = GDK_CURRENT_TIME;
  event->key.keyval = GDK_KEY_n;
  event->key.state = GDK_MOD1_MASK;
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_display_get_default()),
                                        GDK_KEY_n, &keys, &count) &&
      count > 0) {
    event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
  }
  g_free(keys);
  gdk_event_set_device(
      event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  const bool handled = dispatcher.handleKeyEvent(event->key, window);
  // And its release, or the next press would count as a held key's repeat.
  event->key.type = GDK_KEY_RELEASE;
  dispatcher.handleKeyEvent(event->key, window);
  gdk_event_free(event);
  return handled;
}

}  // namespace

int main() {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "needs an X display (xvfb-run)\n");
    return 1;
  }
  Gtk::Main::init_gtkmm_internals();
  PdfEngine::initialize();
  GlibScheduler scheduler;
  Scheduler::setInstance(&scheduler);

  MemoryPreferencesStore store;
  KeyboardShortcutsController shortcuts(ShortcutOverrides{}, store);
  auto owned = std::make_unique<GtkPdfViewerController>();
  GtkPdfViewerController& controller = *owned;
  SharedPdfViewerControllerHolder holder(std::move(owned));
  ValueNotifier<PdfPageDistribution> distribution(PdfPageDistribution::verticalSingle);

  Gtk::Window window;
  window.set_default_size(1280, 800);
  auto* overlay = Gtk::make_managed<RouteOverlay>();
  AppActionDispatcher dispatcher(*overlay, shortcuts);
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* anchor = Gtk::make_managed<Gtk::Button>("PDF Navigation");
  anchor->set_halign(Gtk::ALIGN_END);
  page->pack_start(*anchor, Gtk::PACK_SHRINK);
  auto* viewer = Gtk::make_managed<PdfViewer>(
      std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf", PdfViewerParams{}, &controller);
  page->pack_start(*viewer, Gtk::PACK_EXPAND_WIDGET);
  overlay->setPage(*page);
  window.add(*overlay);
  window.show_all();

  std::shared_ptr<Route> route;
  PdfNavigationPopoverBubble* bubble = nullptr;
  int paints = 0;
  int drawnInPaint = -1;  // the paint count when the bubble was first drawn
  AppActionHandlers handlers(*page, {{AppAction::pdfNavigation, [&] {
                                        PdfNavigationPopoverBodyInputs inputs;
                                        inputs.holder = &holder;
                                        inputs.pageDistribution = &distribution;
                                        inputs.shortcuts = &shortcuts;
                                        auto* body = Gtk::make_managed<PdfNavigationPopoverBody>(
                                            std::move(inputs));
                                        const auto colors = pdfNavigationPopoverColors(*anchor);
                                        route = showPdfNavigationPopover(
                                            *anchor, *body, colors.background, colors.border,
                                            PdfNavigationPopoverDirection::bottom);
                                        bubble = pdfNavigationPopoverBubbleOf(*body);
                                        bubble->signal_draw().connect(
                                            [&](const Cairo::RefPtr<Cairo::Context>&) {
                                              if (drawnInPaint < 0) drawnInPaint = paints;
                                              return false;
                                            },
                                            false);
                                      }}});

  runUntil([&] { return controller.isReady(); });
  runUntil([] { return false; }, std::chrono::seconds(1));  // the first pages render

  GdkFrameClock* clock = gdk_window_get_frame_clock(window.get_window()->gobj());
  g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer data) {
                     ++*static_cast<int*>(data);
                   }),
                   &paints);

  std::vector<double> openings, frames;
  for (int run = 0; run < kRuns; ++run) {
    // An ordinary frame: everything the window shows drawn again.
    {
      const int before = paints;
      const auto start = Clock::now();
      window.queue_draw();
      runUntil([&] { return paints > before; });
      frames.push_back(ms(Clock::now() - start));
    }
    // The shortcut to the first painted frame with the popover in it.
    {
      drawnInPaint = -1;
      const auto start = Clock::now();
      if (!pressShortcut(dispatcher, window) || bubble == nullptr) {
        std::fprintf(stderr, "the shortcut did not open the popover\n");
        return 1;
      }
      // Done once the paint that drew the bubble has finished.
      runUntil([&] { return drawnInPaint >= 0 && paints > drawnInPaint; });
      openings.push_back(ms(Clock::now() - start));
      // Wait until the bubble is gone after its exit.
      bool gone = false;
      g_object_weak_ref(
          G_OBJECT(bubble->gobj()),
          +[](gpointer data, GObject*) { *static_cast<bool*>(data) = true; }, &gone);
      route->close();
      runUntil([&] { return gone; });
      bubble = nullptr;
      runUntil([] { return false; }, std::chrono::milliseconds(50));
    }
  }
  const double opening = median(openings), frame = median(frames);
  std::printf(
      "popover open: shortcut to first painted frame median %.2f ms; ordinary frame median "
      "%.2f ms; ratio %.2f (goal <= 2)\n",
      opening, frame, frame > 0 ? opening / frame : 0.0);
  return 0;
}
