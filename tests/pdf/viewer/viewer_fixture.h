#pragma once
// A PdfViewer on a sample book in a real window, with helpers to wait for readiness and for a
// sharp frame. For input tests, the window also holds a text entry above the viewer that has the
// keyboard at first, and the window has the X server's keyboard focus.

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <memory>
#include <string>

#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_samples.h"
#include "pdf/viewer/pdf_viewer.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv::test {

class PdfViewerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    PdfEngine::initialize();
  }

  PdfViewer& open(PdfViewerParams params = {}, const std::string& path = handbookPath(),
                  int width = 800, int height = 600) {
    makeViewer(std::move(params), path);
    window_ = std::make_unique<TestWindow>(width, height);
    window_->show(*viewer_);
    return *viewer_;
  }

  // The viewer below a focused entry, in a window with the keyboard focus.
  PdfViewer& openForInput(PdfViewerParams params = {}, const std::string& path = handbookPath()) {
    makeViewer(std::move(params), path);
    box_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    entry_ = std::make_unique<Gtk::Entry>();
    box_->pack_start(*entry_, Gtk::PACK_SHRINK);
    box_->pack_start(*viewer_, Gtk::PACK_EXPAND_WIDGET);
    window_ = std::make_unique<TestWindow>(800, 640);
    window_->show(*box_);
    entry_->grab_focus();
    runUntil([&] { return viewer_->canvas().get_mapped(); });
    x::focusWindow(window_->window());
    return *viewer_;
  }

  // Destroys the window and the viewer.
  void close() {
    frames_.disconnect();
    window_.reset();
    box_.reset();
    entry_.reset();
    viewer_.reset();
  }

  bool waitReady() {
    return runUntil([&] { return viewer_->isReady(); });
  }
  // Waits for a frame, drawn after this call, that shows every page in view sharp.
  bool waitSharp() {
    lastFrameSharp_ = false;
    const int after = frameCount_;
    viewer_->repaint();
    return runUntil([&] { return frameCount_ > after && lastFrameSharp_; });
  }

  GtkPdfViewerController controller_;
  std::unique_ptr<PdfViewer> viewer_;
  std::unique_ptr<TestWindow> window_;
  std::unique_ptr<Gtk::Box> box_;
  std::unique_ptr<Gtk::Entry> entry_;
  sigc::connection frames_;
  int frameCount_ = 0;
  bool lastFrameSharp_ = false;

 private:
  void makeViewer(PdfViewerParams params, const std::string& path) {
    viewer_ = std::make_unique<PdfViewer>(path, std::move(params), &controller_);
    frames_ = viewer_->signalFrameDrawn().connect([this](const PdfViewer::Frame& frame) {
      ++frameCount_;
      lastFrameSharp_ = frame.sharp;
    });
  }
};

}  // namespace vv::test
