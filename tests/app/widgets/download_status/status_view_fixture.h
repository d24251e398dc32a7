#pragma once
// A handbook download service on a real loopback book host, for the status views under a real X
// server; the service's work comes back through the GLib main loop the views run on.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/platform/glib_scheduler.h"
#include "app/platform/http/support/loopback_server.h"
#include "app/platform/http/support/temp_dir.h"
#include "app/platform/preferences_store.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/services/pdf_download/sha256_digest.h"
#include "support/gtkmm_harness.h"

namespace vv::test {

// Holds a handler until opened.
class Gate {
 public:
  void wait() {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::seconds(20), [this] { return open_; });
  }
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

inline std::string pdfBytes(size_t size) {
  std::string bytes = "%PDF-1.7\n";
  while (bytes.size() < size) bytes += static_cast<char>((bytes.size() * 131) & 0xFF);
  bytes.resize(size);
  return bytes;
}

inline std::string manifestJson(const std::string& bytes, bool correctHash = true) {
  Sha256Digest digest;
  digest.update(bytes.data(), bytes.size());
  std::string hash = digest.finishHex();
  if (!correctHash) hash[0] = hash[0] == '0' ? '1' : '0';
  return "{\"version\":\"2024.1\",\"sha256\":\"" + hash + "\",\"size\":" +
         std::to_string(bytes.size()) + "}";
}

class StatusViewTest : public ::testing::Test {
 protected:
  // GTK before any widget member of a derived fixture.
  StatusViewTest() { gtkAvailable(); }
  static constexpr const char* kManifestPath = "/documents/the-orvalis-handbook.manifest.json";
  static constexpr const char* kPdfPath = "/documents/the-orvalis-handbook.pdf";

  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    scheduler_ = std::make_unique<GlibScheduler>();
    Scheduler::setInstance(scheduler_.get());
  }
  void TearDown() override {
    if (pdfGate_) pdfGate_->open();
    service_.reset();
    Scheduler::setInstance(nullptr);
  }

  // The service for the host at `baseUrl` (the loopback server by default).
  PdfDownloadService& service(const std::string& baseUrl = "") {
    if (!service_) {
      PdfDownloadCollaborators collaborators;
      const std::string support = (dir_.path() / "support").string();
      collaborators.applicationSupportDirectoryProvider = [support] { return support; };
      collaborators.networkTimeout = std::chrono::milliseconds(2000);
      collaborators.errorReporter = [](std::exception_ptr, const std::string&) {};
      // Most books served here are stand-in bytes; the open check is tested with the service.
      collaborators.bookOpenCheck = [](const std::string&) {};
      service_ = std::make_unique<PdfDownloadService>(
          preferences_, PdfDocumentConfig::handbook(baseUrl.empty() ? server_.baseUrl() : baseUrl),
          *scheduler_, collaborators);
    }
    return *service_;
  }

  // Serves `bytes` whose manifest is right or has a wrong hash; with `holdAfter`, the body stops
  // after that many bytes until `pdfGate()` opens.
  void publish(const std::string& bytes, bool correctHash = true, size_t holdAfter = 0) {
    server_.getContent(kManifestPath, manifestJson(bytes, correctHash));
    if (holdAfter > 0) pdfGate_ = std::make_shared<Gate>();
    auto gate = pdfGate_;
    server_.get(kPdfPath, [bytes, holdAfter, gate](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(
          bytes.size(), "application/pdf",
          [bytes, holdAfter, gate](size_t offset, size_t length, httplib::DataSink& sink) {
            if (holdAfter > 0 && offset >= holdAfter) gate->wait();
            size_t end = offset + std::min<size_t>(length, 64 * 1024);
            if (holdAfter > 0 && offset < holdAfter) end = std::min(end, holdAfter);
            sink.write(bytes.data() + offset, end - offset);
            return true;
          });
    });
  }
  Gate& pdfGate() { return *pdfGate_; }

  // Refreshes and waits for the end.
  void refreshAndWait() {
    auto done = service().refreshInBackground();
    ASSERT_TRUE(runUntil([&] { return done.isDone(); }, std::chrono::seconds(30)));
    drain();
  }

  std::unique_ptr<GlibScheduler> scheduler_;
  testing::TempDir dir_;
  MemoryPreferencesStore preferences_;
  testing::LoopbackServer server_;
  std::shared_ptr<Gate> pdfGate_;
  std::unique_ptr<PdfDownloadService> service_;
};

}  // namespace vv::test
