#pragma once
// A PdfViewer on a sample book in a real window, with helpers to wait for readiness and for a
// sharp frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdf/viewer/viewer_test_support.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_viewer.h"

namespace vv::test {

class PdfViewerFixture : public ::testing::Test {
 protected:
  void SetUp() override { VV_REQUIRE_DISPLAY(); }

  PdfViewer& open(PdfViewerParams params = {}, const std::string& path = handbookPath(),
                  int width = 800, int height = 600) {
    viewer_ = std::make_unique<PdfViewer>(path, std::move(params), &controller_);
    frames_ = viewer_->signalFrameDrawn().connect([this](const PdfViewer::Frame& frame) {
      ++frameCount_;
      lastFrameSharp_ = frame.sharp;
    });
    window_ = std::make_unique<TestWindow>(width, height);
    window_->show(*viewer_);
    return *viewer_;
  }

  // Destroys the window and the viewer.
  void close() {
    frames_.disconnect();
    window_.reset();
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
  sigc::connection frames_;
  int frameCount_ = 0;
  bool lastFrameSharp_ = false;
};

}  // namespace vv::test
