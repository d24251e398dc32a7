// The PDF download service on a 256 MiB book over loopback, against the same bytes fetched by
// `curl -o /dev/null` (download: stream, hash, write, verify, rename) and hashed by
// `openssl dgst -sha256` (the local cache check). Each side runs a few times; the best run counts.
//
//   ./bench/bench_download [MiB] [runs]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/platform/http/support/loopback_server.h"
#include "app/platform/http/support/temp_dir.h"
#include "app/services/log/debug_print.h"
#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/services/pdf_download/sha256_digest.h"
#include "base/manual_scheduler.h"

namespace {

using Clock = std::chrono::steady_clock;
using vv::testing::LoopbackServer;
using vv::testing::TempDir;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs a shell command, timing it; exits on failure.
double timeCommand(const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return secondsSince(start);
}

std::string makeBook(size_t size) {
  std::string bytes(size, '\0');
  uint64_t state = 0x9E3779B97F4A7C15ull;
  for (size_t i = 0; i < size; i += 8) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    std::memcpy(&bytes[i], &state, std::min<size_t>(8, size - i));
  }
  bytes.replace(0, 9, "%PDF-1.7\n");
  return bytes;
}

struct Runner {
  vv::ManualScheduler scheduler;
  vv::MemoryPreferencesStore preferences;

  std::unique_ptr<vv::PdfDownloadService> service(const std::string& host,
                                                  const std::string& support) {
    vv::PdfDownloadCollaborators collaborators;
    collaborators.applicationSupportDirectoryProvider = [support] { return support; };
    // The body is stand-in bytes: the measured path is the transfer, hash and commit.
    collaborators.bookOpenCheck = [](const std::string&) {};
    return std::make_unique<vv::PdfDownloadService>(
        preferences, vv::PdfDocumentConfig::handbook(host), scheduler, collaborators);
  }

  void await(vv::Future<vv::Unit> done) {
    if (!scheduler.runUntil([&] { return done.isDone(); }, std::chrono::minutes(10))) {
      std::fprintf(stderr, "timed out\n");
      std::exit(1);
    }
  }
};

void printTimes(const char* what, double serviceSeconds, double baselineSeconds, double mib,
                const char* baselineName) {
  std::printf("%s\n", what);
  std::printf("  service   %8.3f s  %8.1f MiB/s\n", serviceSeconds, mib / serviceSeconds);
  std::printf("  %-9s %8.3f s  %8.1f MiB/s\n", baselineName, baselineSeconds,
              mib / baselineSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t mib = argc > 1 ? std::stoul(argv[1]) : 256;
  const int runs = argc > 2 ? std::stoi(argv[2]) : 3;
  vv::setDebugPrint(
      [](const std::string&, std::optional<int>) {});  // keep the output to the numbers

  const std::string book = makeBook(mib << 20);
  vv::Sha256Digest digest;
  digest.update(book.data(), book.size());
  const vv::PdfDownloadManifest manifest{"bench", digest.finishHex(),
                                         static_cast<int64_t>(book.size())};

  LoopbackServer server;
  server.getContent("/documents/the-orvalis-handbook.manifest.json", manifest.toJsonText());
  server.get("/documents/the-orvalis-handbook.pdf", [&](const httplib::Request&,
                                                        httplib::Response& res) {
    res.set_content_provider(
        book.size(), "application/pdf", [&](size_t offset, size_t length, httplib::DataSink& sink) {
          return sink.write(book.data() + offset, std::min<size_t>(length, 1 << 20));
        });
  });
  const std::string pdfUrl = server.url("/documents/the-orvalis-handbook.pdf");

  Runner runner;
  vv::Scheduler::setInstance(&runner.scheduler);

  // Download: curl to /dev/null against the whole refresh of the service.
  double curlBest = 1e9, serviceBest = 1e9;
  for (int i = 0; i < runs; ++i) {
    curlBest = std::min(curlBest, timeCommand("curl -s -f -o /dev/null '" + pdfUrl + "'"));
    TempDir support;
    runner.preferences = vv::MemoryPreferencesStore();
    auto service = runner.service(server.baseUrl(), support.path().string());
    const auto start = Clock::now();
    runner.await(service->refreshInBackground());
    const double seconds = secondsSince(start);
    if (!service->snapshot().hasCachedPdf) {
      std::fprintf(stderr, "download failed: %s\n",
                   service->snapshot().errorMessage.value_or("?").c_str());
      return 1;
    }
    serviceBest = std::min(serviceBest, seconds);
  }
  printTimes("download (stream, hash, write, verify, rename)", serviceBest, curlBest,
             static_cast<double>(mib), "curl");
  // Where the time goes: the HTTP client alone, the body dropped as it arrives.
  double clientBest = 1e9;
  for (int i = 0; i < runs; ++i) {
    struct Discard : vv::HttpBodySink {
      bool onData(const char*, size_t) override { return true; }
    };
    vv::HttpClient client(vv::HttpClientOptions{}, runner.scheduler);
    const auto start = Clock::now();
    vv::HttpRequest request;
    request.url = pdfUrl;
    auto exchange = client.send(request, std::make_shared<Discard>());
    runner.await(exchange->completion());
    clientBest = std::min(clientBest, secondsSince(start));
  }
  std::printf("  (client alone %8.3f s  %8.1f MiB/s)\n", clientBest,
              static_cast<double>(mib) / clientBest);
  std::printf("  ratio     %8.2f  (service throughput / curl throughput; target >= 0.80)\n",
              curlBest / serviceBest);
  // The same work done by tools: curl's body written to a file and hashed on the way, three
  // processes side by side.
  double pipeBest = 1e9;
  {
    TempDir scratch;
    const std::string file = (scratch.path() / "book.pdf").string();
    for (int i = 0; i < runs; ++i) {
      pipeBest = std::min(pipeBest, timeCommand("curl -s -f '" + pdfUrl + "' | tee '" + file +
                                                "' | openssl dgst -sha256 > /dev/null"));
    }
  }
  std::printf("  (curl | tee file | openssl dgst %8.3f s: service throughput / that = %.2f)\n",
              pipeBest, pipeBest / serviceBest);
  // The pipeline's own limit: its slowest stage, receiving (curl) or hashing the same bytes.
  double hashBest = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    vv::Sha256Digest same;
    same.update(book.data(), book.size());
    (void)same.finishHex();
    hashBest = std::min(hashBest, secondsSince(start));
  }
  const double limit = std::max(curlBest, hashBest);
  std::printf("  limit     %8.3f s  max(curl %.3f s, SHA-256 of the bytes %.3f s)\n", limit,
              curlBest, hashBest);
  std::printf("  ratio     %8.2f  (limit / service time; target >= 0.85)\n", limit / serviceBest);
  // The disk's part, which that limit leaves out: the same bytes written to a file in 256 KiB
  // writes and flushed to the disk, as the service must before the book may replace the cached
  // one.
  double diskBest = 1e9;
  {
    TempDir scratch;
    const std::string file = (scratch.path() / "book.pdf").string();
    for (int i = 0; i < runs; ++i) {
      const auto start = Clock::now();
      const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd < 0) return 1;
      for (size_t offset = 0; offset < book.size(); offset += 256 << 10) {
        const size_t size = std::min<size_t>(256 << 10, book.size() - offset);
        if (::write(fd, book.data() + offset, size) != static_cast<ssize_t>(size)) return 1;
      }
      if (::fsync(fd) != 0) return 1;
      ::close(fd);
      diskBest = std::min(diskBest, secondsSince(start));
    }
  }
  const double limitWithDisk = std::max(limit, diskBest);
  std::printf(
      "  (disk     %8.3f s  the bytes written and flushed; limit with it %.3f s, "
      "ratio %.2f)\n\n",
      diskBest, limitWithDisk, limitWithDisk / serviceBest);

  // Local cache check: the service's initialize against openssl on the same cached file.
  TempDir support;
  const auto cache = support.path() / "pdf";
  vv::testing::writeFile(cache / "the_orvalis_handbook.pdf", book);
  vv::testing::writeFile(cache / "the_orvalis_handbook.manifest.json", manifest.toJsonText());
  runner.preferences = vv::MemoryPreferencesStore();
  runner.preferences.setString("pdf_download_service.the_orvalis_handbook_manifest",
                               manifest.toJsonText());
  const std::string cachedFile = (cache / "the_orvalis_handbook.pdf").string();

  double opensslBest = 1e9, checkBest = 1e9;
  for (int i = 0; i < runs; ++i) {
    opensslBest =
        std::min(opensslBest, timeCommand("openssl dgst -sha256 '" + cachedFile + "' > /dev/null"));
    auto service = runner.service(server.baseUrl(), support.path().string());
    const auto start = Clock::now();
    runner.await(service->initialize());
    const double seconds = secondsSince(start);
    if (!service->snapshot().hasCachedPdf) {
      std::fprintf(stderr, "the cached book did not verify\n");
      return 1;
    }
    checkBest = std::min(checkBest, seconds);
  }
  printTimes("local cache check (hash of the cached book)", checkBest, opensslBest,
             static_cast<double>(mib), "openssl");
  std::printf("  ratio     %8.2f  (service time / openssl time; target <= 1.15)\n",
              checkBest / opensslBest);

  vv::Scheduler::setInstance(nullptr);
  return 0;
}
