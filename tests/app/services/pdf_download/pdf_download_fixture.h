#pragma once
// A download service for the handbook against a real loopback book host, with its cache in a
// temporary application-support directory and its debug lines captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/platform/http/support/debug_capture.h"
#include "app/platform/http/support/loopback_server.h"
#include "app/platform/http/support/temp_dir.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/services/pdf_download/sha256_digest.h"
#include "base/manual_scheduler.h"

namespace vv::testing {

inline std::string sha256Of(const std::string& bytes) {
  Sha256Digest digest;
  digest.update(bytes.data(), bytes.size());
  return digest.finishHex();
}

// A PDF-looking body of `size` bytes whose content depends on `seed`.
inline std::string bookBytes(size_t size, int seed = 1) {
  std::string bytes = "%PDF-1.7\n";
  while (bytes.size() < size) bytes += static_cast<char>((bytes.size() * 131 + seed * 17) & 0xFF);
  bytes.resize(size);
  return bytes;
}

inline PdfDownloadManifest manifestFor(const std::string& bytes, const std::string& version) {
  return {version, sha256Of(bytes), static_cast<int64_t>(bytes.size())};
}

// Serves the handbook's manifest and PDF; what it serves can change between requests.
class BookHost {
 public:
  explicit BookHost(LoopbackServer& server) : server_(server) {
    server.get(kManifestPath, [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.status = manifestStatus_;
      res.set_content(manifestBody_, "application/json");
    });
    server.get(kPdfPath, [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.status = pdfStatus_;
      res.set_content(pdfBody_, "application/pdf");
    });
  }

  // Publishes `bytes` with a manifest that describes them.
  PdfDownloadManifest publish(const std::string& bytes, const std::string& version = "2024.1") {
    auto manifest = manifestFor(bytes, version);
    setManifestBody(manifest.toJsonText());
    setPdf(bytes);
    return manifest;
  }
  void setManifestBody(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    manifestBody_ = std::move(body);
    manifestStatus_ = status;
  }
  void setPdf(std::string body, int status = 200) {
    std::lock_guard lock(mutex_);
    pdfBody_ = std::move(body);
    pdfStatus_ = status;
  }
  int manifestRequests() const { return server_.requestCount(kManifestPath); }
  int pdfRequests() const { return server_.requestCount(kPdfPath); }

  static constexpr const char* kManifestPath = "/documents/the-orvalis-handbook.manifest.json";
  static constexpr const char* kPdfPath = "/documents/the-orvalis-handbook.pdf";

 private:
  LoopbackServer& server_;
  std::mutex mutex_;
  std::string manifestBody_ = "{}";
  int manifestStatus_ = 200;
  std::string pdfBody_;
  int pdfStatus_ = 200;
};

class PdfDownloadServiceTest : public ::testing::Test {
 public:
  PdfDownloadServiceTest() { Scheduler::setInstance(&scheduler); }
  ~PdfDownloadServiceTest() override { Scheduler::setInstance(nullptr); }

  // What the tests' services work with: the temporary application-support directory, short
  // network limits, and unexpected errors collected instead of reported.
  PdfDownloadCollaborators collaborators() {
    PdfDownloadCollaborators given;
    const std::string support = supportDirectory().string();
    given.applicationSupportDirectoryProvider = [support] { return support; };
    given.networkTimeout = std::chrono::milliseconds(400);
    given.errorReporter = [this](std::exception_ptr, const std::string& context) {
      reportedContexts.push_back(context);
    };
    // The books served here are stand-in bytes, not documents; the open check is tested with
    // real PDFs on its own.
    given.bookOpenCheck = [](const std::string&) {};
    return given;
  }
  // The same, with a client that trusts `caFile`.
  PdfDownloadCollaborators collaboratorsTrusting(const std::string& caFile) {
    auto given = collaborators();
    HttpClientOptions options;
    options.caFile = caFile;
    given.httpClientFactory = [options, this] {
      return std::make_unique<HttpClient>(options, scheduler);
    };
    return given;
  }

  // The service for `config` (the handbook on the loopback host by default) with `given`
  // (`collaborators()` by default), made at the first call; `snapshots` and `copyChanges` follow
  // its two signals.
  PdfDownloadService& service(std::optional<PdfDocumentConfig> config = std::nullopt,
                              std::optional<PdfDownloadCollaborators> given = std::nullopt) {
    if (!service_) {
      service_ = std::make_unique<PdfDownloadService>(
          preferences, config.value_or(PdfDocumentConfig::handbook(server.baseUrl())), scheduler,
          given ? *given : collaborators());
      service_->addListener([this] { snapshots.push_back(service_->snapshot()); });
      service_->cachedCopyChanged().addListener(
          [this] { copyChanges.push_back(service_->snapshot()); });
    }
    return *service_;
  }

  // Drops the service, so that the next `service` call makes a new one.
  void dropService() { service_.reset(); }

  void initialize() { initialize(service()); }
  void initialize(PdfDownloadService& which) {
    auto done = which.initialize();
    ASSERT_TRUE(scheduler.runUntil([&] { return done.isDone(); }));
    ASSERT_FALSE(done.hasError());
  }
  void refresh() { refresh(service()); }
  void refresh(PdfDownloadService& which) {
    auto done = which.refreshInBackground();
    ASSERT_TRUE(scheduler.runUntil([&] { return done.isDone(); }, std::chrono::seconds(30)));
    ASSERT_FALSE(done.hasError());
  }

  std::filesystem::path supportDirectory() const { return dir.path() / "support"; }
  std::filesystem::path cacheDirectory() const { return supportDirectory() / "pdf"; }
  std::filesystem::path cachedPdf() const { return cacheDirectory() / "the_orvalis_handbook.pdf"; }
  std::filesystem::path sidecar() const {
    return cacheDirectory() / "the_orvalis_handbook.manifest.json";
  }
  static constexpr const char* kPreferenceKey =
      "pdf_download_service.the_orvalis_handbook_manifest";

  // A committed cache: the file, the sidecar and the preference.
  void seedCache(const std::string& bytes, const PdfDownloadManifest& manifest) {
    writeFile(cachedPdf(), bytes);
    writeFile(sidecar(), manifest.toJsonText());
    preferences.setString(kPreferenceKey, manifest.toJsonText());
  }

  // Names of the files in the cache directory.
  std::vector<std::string> cacheFiles() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(cacheDirectory())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(cacheDirectory())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> errorLines() const {
    return logs.linesStartingWith("[PdfDownload] PdfDownload error: ");
  }

  ManualScheduler scheduler;
  TempDir dir;
  MemoryPreferencesStore preferences;
  LoopbackServer server;
  BookHost host{server};
  DebugCapture logs;
  std::vector<PdfDownloadSnapshot> snapshots;    // at each notification
  std::vector<PdfDownloadSnapshot> copyChanges;  // at each change of the cached copy
  std::vector<std::string> reportedContexts;

 private:
  std::unique_ptr<PdfDownloadService> service_;
};

}  // namespace vv::testing
