// Replacing the cached book is safe at every moment: a child process refreshing the cache is
// killed at each step of the commit, and the next start finds a book whose bytes match both its
// committed manifests, the old book before the new PDF is in place and the new one after.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/services/pdf_download/pdf_cache_files.h"
#include "app/services/pdf_download/pdf_download_fixture.h"

namespace vv {
namespace {

using Step = PdfCommitStep;
using testing::bookBytes;
using testing::manifestFor;
using testing::readFile;
using testing::writeFile;

// Runs the commit child to its end; its wait status.
int runChild(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

class PdfDownloadCrashTest : public testing::PdfDownloadServiceTest {
 protected:
  // The next start on the same files: the service, initialised, over the preferences on disk.
  std::unique_ptr<PdfDownloadService> restart() {
    preferencesOnDisk_ = FilePreferencesStore::open(preferencesPath());
    PdfDownloadCollaborators given;
    given.applicationSupportDirectoryProvider = [support = supportDirectory().string()] {
      return support;
    };
    given.bookOpenCheck = [](const std::string&) {};  // the served book is stand-in bytes
    auto restarted = std::make_unique<PdfDownloadService>(
        *preferencesOnDisk_, PdfDocumentConfig::handbook(server.baseUrl()), scheduler, given);
    auto done = restarted->initialize();
    EXPECT_TRUE(scheduler.runUntil([&] { return done.isDone(); }));
    EXPECT_FALSE(done.hasError());
    return restarted;
  }

  // A committed cache of `bytes`, its preference on disk.
  void seedCommittedCache(const std::string& bytes, const PdfDownloadManifest& manifest) {
    writeFile(cachedPdf(), bytes);
    writeFile(sidecar(), manifest.toJsonText());
    auto store = FilePreferencesStore::open(preferencesPath());
    auto written = store->setString(kPreferenceKey, manifest.toJsonText());
    ASSERT_TRUE(scheduler.runUntil([&] { return written.isDone(); }));
  }

  std::string preferencesPath() const { return (dir.path() / "preferences.json").string(); }
  std::string pendingSidecar() const { return pendingSidecarPath(sidecar().string()); }

  // The book in the cache, with both its committed manifests, is `bytes` of `manifest`.
  void expectCommitted(const PdfDownloadService& restarted, const std::string& bytes,
                       const PdfDownloadManifest& manifest) {
    EXPECT_TRUE(restarted.snapshot().hasCachedPdf);
    EXPECT_EQ(restarted.snapshot().cachedFilePath, std::filesystem::absolute(cachedPdf()).string());
    EXPECT_EQ(readFile(cachedPdf()), bytes);
    EXPECT_EQ(readFile(sidecar()), manifest.toJsonText());
    EXPECT_EQ(preferencesOnDisk_->getString(kPreferenceKey), manifest.toJsonText());
    EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"the_orvalis_handbook.manifest.json",
                                                      "the_orvalis_handbook.pdf"}));
  }

  std::unique_ptr<FilePreferencesStore> preferencesOnDisk_;
};

TEST_F(PdfDownloadCrashTest, AKillAtAnyStepOfTheCommitLeavesAConsistentBook) {
  const std::string oldBytes = bookBytes(40000, 1);
  const std::string newBytes = bookBytes(50000, 2);
  const auto oldManifest = manifestFor(oldBytes, "1");
  const auto newManifest = manifestFor(newBytes, "2");
  host.publish(newBytes, "2");
  struct Case {
    std::optional<Step> killedAt;  // none: the child runs to the end
    bool newBookInPlace;
  };
  const std::vector<Case> cases = {
      {Step::verified, false},   {Step::pendingSidecarWritten, false},
      {Step::pdfReplaced, true}, {Step::preferenceStored, true},
      {Step::committed, true},   {std::nullopt, true},
  };
  for (const auto& c : cases) {
    const int step = c.killedAt ? static_cast<int>(*c.killedAt) : 99;
    SCOPED_TRACE("killed at step " + std::to_string(step));
    std::filesystem::remove_all(cacheDirectory());
    seedCommittedCache(oldBytes, oldManifest);

    const int status = runChild({PDF_COMMIT_CHILD, supportDirectory().string(), preferencesPath(),
                                 server.baseUrl(), std::to_string(step)});
    if (c.killedAt) {
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }

    const auto restarted = restart();
    if (c.newBookInPlace) {
      expectCommitted(*restarted, newBytes, newManifest);
    } else {
      expectCommitted(*restarted, oldBytes, oldManifest);
    }
    // Started again, the book is up to date or is brought up to date once more.
    const int requests = host.pdfRequests();
    auto refreshed = restarted->refreshInBackground();
    ASSERT_TRUE(scheduler.runUntil([&] { return refreshed.isDone(); }));
    expectCommitted(*restarted, newBytes, newManifest);
    EXPECT_EQ(host.pdfRequests() - requests, c.newBookInPlace ? 0 : 1);
  }
}

TEST_F(PdfDownloadCrashTest, APendingManifestCutShortOrNotMatchingIsDropped) {
  const std::string bytes = bookBytes(40000, 1);
  const auto manifest = manifestFor(bytes, "1");
  for (const std::string& pending : {std::string(R"({"version":"2","sha2)"),
                                    manifestFor(bookBytes(40000, 3), "2").toJsonText()}) {
    SCOPED_TRACE(pending);
    seedCommittedCache(bytes, manifest);
    writeFile(pendingSidecar(), pending);
    expectCommitted(*restart(), bytes, manifest);
  }
}

}  // namespace
}  // namespace vv
