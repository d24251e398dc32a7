// The local cache: what counts as a verified copy, keeping it up to date without downloading,
// the commit and its failure, single flight, and files the service leaves alone.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/pdf_download_fixture.h"

namespace vv {
namespace {

using testing::bookBytes;
using testing::manifestFor;
using testing::readFile;
using testing::writeFile;

using PdfDownloadCacheTest = testing::PdfDownloadServiceTest;

// The single notification checked at the end means that initialize reports its result once: a
// service that announced an intermediate state as well would fail here.
TEST_F(PdfDownloadCacheTest, InitializeFindsAVerifiedCopy) {
  const std::string bytes = bookBytes(50000);
  seedCache(bytes, manifestFor(bytes, "1"));
  initialize();
  EXPECT_TRUE(service().snapshot().hasCachedPdf);
  EXPECT_EQ(service().snapshot().cachedFilePath, std::filesystem::absolute(cachedPdf()).string());
  EXPECT_FALSE(service().snapshot().errorMessage);
  EXPECT_EQ(snapshots.size(), 1u);
}

// A copy counts as verified only when the PDF, the sidecar and the preference all agree, so each
// case starts from a complete cache and breaks one of the three.
TEST_F(PdfDownloadCacheTest, InitializeRejectsEveryIncompleteOrAlteredCache) {
  const std::string bytes = bookBytes(50000);
  const auto manifest = manifestFor(bytes, "1");
  struct Case {
    const char* name;
    // Takes the fixture by reference, so that a case can reach its paths and its preferences
    // store.
    std::function<void(testing::PdfDownloadServiceTest&)> spoil;
  };
  const std::vector<Case> cases = {
      {"no sidecar", [](auto& t) { std::filesystem::remove(t.sidecar()); }},
      {"different sidecar",
       [&](auto& t) { writeFile(t.sidecar(), manifestFor(bytes, "2").toJsonText()); }},
      {"sidecar not JSON", [](auto& t) { writeFile(t.sidecar(), "{version"); }},
      {"sidecar larger than any manifest",
       [&](auto& t) {
         // The text is still valid JSON, since trailing spaces are allowed, and it still describes
         // the book. Only the size limit can reject it: the padding alone is kMaxJsonBytes long,
         // so the file exceeds that by the length of the manifest.
         writeFile(t.sidecar(),
                   manifest.toJsonText() + std::string(PdfDownloadManifest::kMaxJsonBytes, ' '));
       }},
      {"no preference", [](auto& t) { t.preferences.remove(kPreferenceKey); }},
      {"preference not an object", [](auto& t) { t.preferences.setString(kPreferenceKey, "[1]"); }},
      {"no PDF", [](auto& t) { std::filesystem::remove(t.cachedPdf()); }},
      {"PDF altered", [&](auto& t) { writeFile(t.cachedPdf(), bookBytes(50000, 2)); }},
      {"PDF cut short", [&](auto& t) { writeFile(t.cachedPdf(), bytes.substr(0, 49999)); }},
  };
  // The last two spoiled PDFs test different things. The altered one keeps the length of 50000
  // bytes, so only its digest gives it away, while the short one lacks just its final byte.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeding writes all three parts again, which undoes the damage of the case before.
    seedCache(bytes, manifest);
    c.spoil(*this);
    auto done = service().initialize();
    ASSERT_TRUE(scheduler.runUntil([&] { return done.isDone(); }));
    EXPECT_FALSE(service().snapshot().hasCachedPdf);
    EXPECT_FALSE(service().snapshot().cachedFilePath);
  }
}

TEST_F(PdfDownloadCacheTest, AnUpToDateCacheIsKeptWithoutRequestingThePdf) {
  const std::string bytes = bookBytes(50000);
  // The manifest returned by publish is the one seeded, so host and cache agree on version, digest
  // and size.
  seedCache(bytes, host.publish(bytes, "1"));
  refresh();
  EXPECT_EQ(host.manifestRequests(), 1);
  EXPECT_EQ(host.pdfRequests(), 0);
  const auto& snapshot = service().snapshot();
  EXPECT_TRUE(snapshot.hasCachedPdf);
  EXPECT_EQ(snapshot.cachedFilePath, std::filesystem::absolute(cachedPdf()).string());
  EXPECT_FALSE(snapshot.isCheckingForUpdates);
  EXPECT_FALSE(snapshot.isDownloading);
  EXPECT_FALSE(snapshot.errorMessage);
  // Must be an ASSERT, because calling front() on an empty vector is undefined.
  ASSERT_FALSE(snapshots.empty());
  EXPECT_TRUE(snapshots.front().isCheckingForUpdates);
}

// The PDF and the preference are both intact here, so the one PDF request shows that the
// preference alone is not taken as proof of a good copy. The download then puts the sidecar back
// with the same text.
TEST_F(PdfDownloadCacheTest, APreferenceWithoutItsSidecarMeansDownloadingAgain) {
  const std::string bytes = bookBytes(50000);
  seedCache(bytes, host.publish(bytes, "1"));
  std::filesystem::remove(sidecar());
  refresh();
  EXPECT_EQ(host.pdfRequests(), 1);
  EXPECT_TRUE(service().snapshot().hasCachedPdf);
  EXPECT_EQ(readFile(sidecar()), manifestFor(bytes, "1").toJsonText());
}

TEST_F(PdfDownloadCacheTest, ANewerVersionReplacesTheOldOneWhichStaysReadableMeanwhile) {
  const std::string oldBytes = bookBytes(40000, 1);
  seedCache(oldBytes, manifestFor(oldBytes, "1"));
  // Initializing first puts the old copy into the snapshot, so the refresh has something to keep
  // offering while it downloads.
  initialize();
  const std::string newBytes = bookBytes(60000, 2);
  const auto manifest = host.publish(newBytes, "2");
  refresh();

  // Looks at the first notification sent during the download. The old book must still be offered
  // there, while totalBytes already gives the new book's 60000 bytes rather than the old 40000.
  // The path is the same for both versions, because the new file takes the old one's place.
  auto downloading = std::find_if(snapshots.begin(), snapshots.end(),
                                  [](const auto& s) { return s.isDownloading; });
  ASSERT_NE(downloading, snapshots.end());
  EXPECT_TRUE(downloading->hasCachedPdf);
  EXPECT_EQ(downloading->cachedFilePath, std::filesystem::absolute(cachedPdf()).string());
  EXPECT_TRUE(downloading->isCheckingForUpdates);
  EXPECT_EQ(downloading->totalBytes, 60000);

  EXPECT_EQ(readFile(cachedPdf()), newBytes);
  EXPECT_EQ(readFile(sidecar()), manifest.toJsonText());
  EXPECT_EQ(preferences.getString(kPreferenceKey), manifest.toJsonText());
  EXPECT_TRUE(service().snapshot().hasCachedPdf);
}

TEST_F(PdfDownloadCacheTest, AFailedCommitDiscardsTheNewCopy) {
  const std::string bytes = bookBytes(50000);
  host.publish(bytes, "1");
  // The download itself succeeds and only storing the preference fails. As there was no earlier
  // copy, the service has to end with no PDF, no sidecar and no preference, and with nothing
  // offered in the snapshot.
  preferences.failWrites = true;
  refresh();

  const auto& snapshot = service().snapshot();
  EXPECT_FALSE(snapshot.hasCachedPdf);
  EXPECT_FALSE(snapshot.cachedFilePath);
  EXPECT_EQ(snapshot.errorMessage, "Could not persist The Orvalis Handbook PDF manifest.");
  EXPECT_EQ(snapshot.failure, PdfDownloadFailure::storage);
  EXPECT_FALSE(snapshot.isDownloading);
  EXPECT_FALSE(snapshot.isCheckingForUpdates);
  EXPECT_FALSE(std::filesystem::exists(cachedPdf()));
  EXPECT_FALSE(std::filesystem::exists(sidecar()));
  EXPECT_FALSE(preferences.containsKey(kPreferenceKey));
  // The log line carries the underlying exception after the message, while the snapshot holds only
  // the message meant for the user.
  EXPECT_EQ(errorLines().back(),
            "[PdfDownload] PdfDownload error: Could not persist The Orvalis Handbook PDF manifest. "
            "FileSystemException: Could not persist PDF manifest.");
}

TEST_F(PdfDownloadCacheTest, StorageFailuresAreReportedAsSuch) {
  host.publish(bookBytes(50000), "1");
  // The application-support directory cannot hold a "pdf" folder.
  writeFile(supportDirectory(), "a file, not a directory");
  // The helper also asserts that the returned future has no error, so a storage failure has to
  // show up in the snapshot and not in the future.
  refresh();
  EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::storage);
  EXPECT_EQ(service().snapshot().errorMessage,
            "The Orvalis Handbook could not be saved locally. Please retry.");
  ASSERT_FALSE(errorLines().empty());
  // rfind with position 0 tests for a prefix; the text after it is left open.
  EXPECT_EQ(errorLines().back().rfind("[PdfDownload] PdfDownload error: save failed: ", 0), 0u);
}

// A sink that takes `capacity` bytes and then reports a full disk.
class FullDiskSink : public PdfDownloadSink {
 public:
  explicit FullDiskSink(size_t capacity) : capacity_(capacity) {}
  void write(const char*, size_t size) override {
    // A chunk that does not fit is refused whole, before the subtraction, so the unsigned
    // capacity_ cannot wrap around.
    if (size > capacity_) throw FileSystemException("Cannot write to file", "", ENOSPC);
    capacity_ -= size;
  }
  void close() override {}

 private:
  // Bytes that can still be written; it shrinks with each accepted chunk.
  size_t capacity_;
};

// Opening the file and writing to it can both fail, and both must be classed as storage failures,
// retried up to three attempts and cleaned up.
TEST_F(PdfDownloadCacheTest, AnUnwritableDownloadFailsEveryAttemptAsStorage) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<PdfDownloadSink>(const std::string&)> sinks;
  };
  const std::vector<Case> cases = {
      {"cannot open",
       [](const std::string& path) -> std::unique_ptr<PdfDownloadSink> {
         throw FileSystemException("Cannot open file", path, EACCES);
       }},
      {"disk full midway",
       [](const std::string& path) -> std::unique_ptr<PdfDownloadSink> {
         testing::writeFile(path, "");  // the temporary file exists, as a real sink's would
         // Room for 1 MiB of a 4 MiB book, so the failure comes after about a quarter has been
         // written.
         return std::make_unique<FullDiskSink>(1 << 20);
       }},
  };
  host.publish(bookBytes(4 << 20), "1");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    // The host's count runs on across the cases, so each case compares against its own starting
    // value; the log is simply cleared.
    const int requestsBefore = host.pdfRequests();
    auto given = collaborators();
    given.downloadSinkFactory = c.sinks;
    // A separate service for each case, because the fixture's own keeps the collaborators it was
    // first made with.
    PdfDownloadService unwritable(preferences, PdfDocumentConfig::handbook(server.baseUrl()),
                                  scheduler, given);
    refresh(unwritable);
    EXPECT_EQ(unwritable.snapshot().failure, PdfDownloadFailure::storage);
    EXPECT_EQ(unwritable.snapshot().errorMessage,
              "The Orvalis Handbook could not be saved locally. Please retry.");
    EXPECT_EQ(host.pdfRequests() - requestsBefore, 3);
    // Every failed attempt logs two lines, one with the cause and one for the attempt, hence three
    // of each.
    EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: save failed: ").size(), 3u);
    EXPECT_EQ(logs.linesStartingWith("[PdfDownload] PdfDownload error: download attempt ").size(),
              3u);
    EXPECT_TRUE(cacheFiles().empty()) << ::testing::PrintToString(cacheFiles());
  }
}

TEST_F(PdfDownloadCacheTest, RefreshIsSingleFlight) {
  host.publish(bookBytes(50000), "1");
  auto first = service().refreshInBackground();
  auto second = service().refreshInBackground();
  // Guards the test itself: had the first refresh already ended, the two calls would not have
  // overlapped.
  ASSERT_FALSE(first.isDone());
  ASSERT_TRUE(scheduler.runUntil([&] { return first.isDone(); }));
  // Only the first future was waited for, so the second has to finish along with it.
  EXPECT_TRUE(second.isDone());
  EXPECT_EQ(host.manifestRequests(), 1);
  EXPECT_EQ(host.pdfRequests(), 1);

  refresh();  // the slot was cleared: a new refresh runs
  EXPECT_EQ(host.manifestRequests(), 2);
}

TEST_F(PdfDownloadCacheTest, TemporaryFilesOfInterruptedAttemptsGoAtStartAndAfterEachDownload) {
  namespace fs = std::filesystem;
  const auto in = [this](const std::string& name) { return cacheDirectory() / name; };
  // What a quit in the middle of a download leaves, and what is not ours to remove.
  writeFile(in("the_orvalis_handbook.download.1700000000000000.tmp"), "half a book");
  writeFile(in("user_manual.download.1700000000000000.tmp"), "the other book's");
  writeFile(in("the_orvalis_handbook.download.17000x.tmp"), "not our pattern");
  writeFile(in("the_orvalis_handbook.download.tmp"), "not our pattern");
  writeFile(in("notes.tmp"), "someone's");
  // A directory whose name fits the pattern must stay, since only files are cleared away.
  fs::create_directories(in("the_orvalis_handbook.download.1.tmp"));
  writeFile(dir.path() / "outside.pdf", "kept");
  // The link itself is to be removed, but the file it points to must survive.
  fs::create_symlink(dir.path() / "outside.pdf", in("the_orvalis_handbook.download.2.tmp"));
  // Another instance downloading the same book right now holds its file's lock.
  writeFile(in("the_orvalis_handbook.download.3.tmp"), "in progress");
  // A flock lock belongs to the open file description, so this one conflicts with a lock the
  // service tries through its own open, even within the same process.
  const int busy = ::open(in("the_orvalis_handbook.download.3.tmp").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);

  // Kept in sorted order, because cacheFiles() sorts its names and this list is compared with them
  // directly further down.
  const std::vector<std::string> others = {"notes.tmp", "the_orvalis_handbook.download.1.tmp",
                                           "the_orvalis_handbook.download.17000x.tmp",
                                           "the_orvalis_handbook.download.tmp",
                                           "user_manual.download.1700000000000000.tmp"};
  auto expected = others;
  expected.push_back("the_orvalis_handbook.download.3.tmp");
  // The busy file was appended at the end but sorts before the_orvalis_handbook.download.tmp.
  std::sort(expected.begin(), expected.end());
  initialize();
  EXPECT_EQ(cacheFiles(), expected);
  EXPECT_EQ(readFile(dir.path() / "outside.pdf"), "kept");
  EXPECT_TRUE(
      logs.contains("[PdfDownload] Removed stale temporary file "
                    "the_orvalis_handbook.download.1700000000000000.tmp"));

  // The other instance has quit meanwhile; a download that fails clears up after it too.
  ::close(busy);
  host.setPdf("missing", 404);
  // The manifest is valid and nothing is cached, so the refresh goes on to request the PDF and
  // fails there with the 404.
  host.setManifestBody(manifestFor(bookBytes(50000), "1").toJsonText());
  refresh();
  EXPECT_EQ(service().snapshot().failure, PdfDownloadFailure::server);
  // Equal to others alone: the file numbered 3 is gone now that its lock has been released.
  EXPECT_EQ(cacheFiles(), others);

  // So does one that succeeds.
  writeFile(in("the_orvalis_handbook.download.1700000000000001.tmp"), "half a book");
  // Also sets the PDF's status back to 200, through the default argument of setPdf.
  host.publish(bookBytes(50000), "1");
  refresh();
  EXPECT_TRUE(service().snapshot().hasCachedPdf);
  auto committed = others;
  committed.push_back("the_orvalis_handbook.manifest.json");
  committed.push_back("the_orvalis_handbook.pdf");
  std::sort(committed.begin(), committed.end());
  EXPECT_EQ(cacheFiles(), committed);
}

}  // namespace
}  // namespace vv
