#pragma once
// The PDF page on a sample book in a real window: GTK, the engine and the GLib scheduler started
// once, a holder with a GTK viewer controller, the navigation settings, and the process-wide
// page layout of the handbook restored after each test. Input tests put a focused entry above
// the page and send real input through the X server (a private Xvfb, see support/x_input.h).

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <memory>
#include <string>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/pages/embedded_pdf/embedded_pdf_view_page.h"
#include "app/pages/embedded_pdf/embedded_pdf_viewer_part.h"
#include "app/pages/embedded_pdf/page_test_support.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/preferences_store.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/pdf_samples.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv::test {

class PdfPageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    PdfEngine::initialize();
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
  // The page below a focused entry, in a window with the X server's keyboard focus.
  EmbeddedPdfViewPage& openForInput(const std::string& path = handbookPath()) {
    page_ = std::make_unique<EmbeddedPdfViewPage>(path, PdfDocumentConfig::handbook(), *holder_,
                                                  context_);
    box_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    entry_ = std::make_unique<Gtk::Entry>();
    box_->pack_start(*entry_, Gtk::PACK_SHRINK);
    box_->pack_start(*page_, Gtk::PACK_EXPAND_WIDGET);
    window_ = std::make_unique<TestWindow>(800, 640);
    window_->show(*box_);
    entry_->grab_focus();
    runUntil([&] { return page_->get_mapped(); });
    x::focusWindow(window_->window());
    return *page_;
  }
  void close() {
    window_.reset();
    box_.reset();
    entry_.reset();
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
  std::unique_ptr<Gtk::Box> box_;
  std::unique_ptr<Gtk::Entry> entry_;
};

}  // namespace vv::test
