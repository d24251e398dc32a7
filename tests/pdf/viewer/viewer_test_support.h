#pragma once
// Support for tests of views over the PDF viewer: GTK started once, the sample books, a window of
// known size on the X server, a bounded main-loop runner (the limit only guards against a hang)
// and snapshots of what a widget draws. Input goes through the X server: support/x_input.h.

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "pdf/api/pdf_engine.h"

namespace vv::test {

inline bool gtkAvailable() {
  static const bool ok = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    PdfEngine::initialize();
    return true;
  }();
  return ok;
}

inline std::string samplePath(const std::string& name) {
  if (const char* binary = std::getenv("VELVARINE_BINARY_DIR")) {
    return std::string(binary) + "/samples/" + name;
  }
  return std::string(VV_SAMPLES_DIR) + "/" + name;
}
// A path in the temporary folder that no other test program running beside this one uses.
inline std::filesystem::path privateTempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("velvarine-" + std::to_string(getpid()) + "-" + name);
}

inline std::string handbookPath() {
  return samplePath("the-orvalis-handbook.pdf");
}
inline std::string manualPath() {
  return samplePath("user-manual.pdf");
}

inline bool runUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

// Runs the main loop for a while (to show that something does not happen).
inline void runFor(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
}

// A top-level window of a fixed size holding the widget under test.
class TestWindow {
 public:
  explicit TestWindow(int width = 800, int height = 600) {
    window_.set_default_size(width, height);
    window_.resize(width, height);
  }
  ~TestWindow() { window_.remove(); }
  void show(Gtk::Widget& child) {
    window_.add(child);
    window_.show_all();
  }
  Gtk::Window& window() { return window_; }

 private:
  Gtk::Window window_;
};

// What `widget` draws, on a transparent background.
inline Cairo::RefPtr<Cairo::ImageSurface> drawWidget(Gtk::Widget& widget) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, widget.get_allocated_width(),
                                             widget.get_allocated_height());
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  surface->flush();
  return surface;
}

// 0xAARRGGBB (premultiplied) of a pixel of an ARGB32 surface.
inline uint32_t pixelOf(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x, int y) {
  const unsigned char* row = surface->get_data() + y * surface->get_stride();
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Dark pixels of a region (text on a page).
inline int inkIn(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x0, int y0, int x1,
                 int y1) {
  int ink = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = pixelOf(surface, x, y);
      if (((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3 < 128) ++ink;
    }
  }
  return ink;
}

}  // namespace vv::test

#define VV_REQUIRE_DISPLAY() \
  if (!::vv::test::gtkAvailable()) GTEST_SKIP() << "needs an X display (run under xvfb-run)"
