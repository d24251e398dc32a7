#pragma once
// The PDF page on a sample book in a real window: GTK, the engine and the GLib scheduler started
// once, a holder with a GTK viewer controller, the navigation settings, and the process-wide
// page layout of the handbook restored after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/pages/embedded_pdf/embedded_pdf_view_page.h"
#include "app/pages/embedded_pdf/embedded_pdf_viewer_part.h"
#include "app/pages/embedded_pdf/page_test_support.h"
#include "app/platform/preferences_store.h"
#include "app/platform/scheduler.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/viewer_test_support.h"

namespace vv::test {

class PdfPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    static GlibScheduler* scheduler = new GlibScheduler();
    Scheduler::setInstance(scheduler);
    // Like the program's holders, this one lives for the whole run: late answers of the engine
    // (an outline read, for example) may still reach it after a test.
    static SharedPdfViewerControllerHolder* holder =
        new SharedPdfViewerControllerHolder(std::make_unique<GtkPdfViewerController>());
    holder_ = holder;
    holder_->replaceTextSearcher(nullptr);
    holder_->replaceDocumentRef(nullptr);
    holder_->replaceOutline(std::nullopt);
    settings_ = std::make_unique<PdfNavigationSettingsController>(
        PdfNavigationTabId::tableOfContent, PdfPageDistribution::verticalSingle, true,
        PdfNavigationSessionState::applyDefaultTab,
        PdfNavigationSessionState::applyDefaultPageDistribution, store_);
    context_.navigationSettings = settings_.get();
    context_.visibility = &visibility_;
    context_.services = recorder_.services();
  }

  void TearDown() override {
    close();
    PdfNavigationSessionState::applyDefaultPageDistribution(PdfPageDistribution::verticalSingle);
    if (holder_) holder_->replaceTextSearcher(nullptr);
    runFor(std::chrono::milliseconds(20));  // let late answers land while nothing listens
  }

  EmbeddedPdfViewPage& open(const std::string& path = handbookPath(),
                            PdfDocumentConfig config = PdfDocumentConfig::handbook()) {
    page_ = std::make_unique<EmbeddedPdfViewPage>(path, std::move(config), *holder_, context_);
    window_ = std::make_unique<TestWindow>(800, 600);
    window_->show(*page_);
    return *page_;
  }
  void close() {
    window_.reset();
    page_.reset();
  }

  EmbeddedPdfViewerPart* part() const {
    return page_ ? dynamic_cast<EmbeddedPdfViewerPart*>(page_->viewerPart()) : nullptr;
  }
  PdfViewerController& controller() { return holder_->controller(); }
  bool waitReady() {
    return runUntil([&] { return controller().isReady(); });
  }

  MemoryPreferencesStore store_;
  std::unique_ptr<PdfNavigationSettingsController> settings_;
  SharedPdfViewerControllerHolder* holder_ = nullptr;
  PdfViewerVisibilityScope visibility_{true};
  PageRecorder recorder_;
  EmbeddedPdfViewPageContext context_;
  std::unique_ptr<EmbeddedPdfViewPage> page_;
  std::unique_ptr<TestWindow> window_;
};

}  // namespace vv::test
