// The parts the download service is made of: its collaborators and their defaults, and the
// manifest fetch, the transfer and the cache commit working on their own.

#include <gtest/gtest.h>

#include <regex>

#include "app/platform/directories.h"
#include "app/platform/uncaught_errors.h"
#include "app/services/pdf_download/pdf_book_transfer.h"
#include "app/services/pdf_download/pdf_cache_commit.h"
#include "app/services/pdf_download/pdf_download_connection.h"
#include "app/services/pdf_download/pdf_download_fixture.h"
#include "app/services/pdf_download/pdf_download_sink.h"
#include "app/services/pdf_download/pdf_manifest_fetch.h"
#include "base/error_text.h"

namespace vv {
namespace {

using std::chrono::milliseconds;
using testing::bookBytes;
using testing::readFile;
using testing::TempDir;

using PdfDownloadPartsTest = testing::PdfDownloadServiceTest;

// Tests the pieces of the download service without the service: how withDefaults fills or keeps
// collaborators, how fetch, transfer and commit follow one another, and how the file sink writes.
// await runs the scheduler for up to 30 seconds until a future is done, records a failure if it is
// not, and then takes its value. The fetch and the transfer share one connection, and the transfer
// and the commit share one cache object. The transfer leaves the book in place with a pending
// manifest, and only the commit that follows makes that manifest final.
template <class T>
T await(ManualScheduler& scheduler, const Future<T>& future) {
  EXPECT_TRUE(scheduler.runUntil([&] { return future.isDone(); }, std::chrono::seconds(30)));
  return future.get();
}

TEST_F(PdfDownloadPartsTest, EmptyCollaboratorsAreTheProgramsOwn) {
  const auto filled = PdfDownloadCollaborators{}.withDefaults(preferences, scheduler);

  EXPECT_EQ(filled.applicationSupportDirectoryProvider(),
            DirectoryProvider::system().applicationSupportDirectory());
  const std::string temporary = filled.temporaryFileFactory("/cache/pdf", "user_manual.pdf");
  EXPECT_TRUE(
      std::regex_match(temporary, std::regex(R"(/cache/pdf/user_manual\.download\.\d{16,}\.tmp)")))
      << temporary;

  // Sinks write real files.
  const auto file = dir.path() / "sink.pdf";
  auto sink = filled.downloadSinkFactory(file.string());
  sink->write("%PDF", 4);
  // Closed before the file is read back, so that the check does not depend on when buffered bytes
  // reach the file.
  sink->close();
  EXPECT_EQ(readFile(file), "%PDF");

  // The manifest goes to the preferences the service was given.
  auto written = filled.preferenceStringWriter("key", "manifest");
  // The default writer's future is done on return, without a run of the scheduler.
  ASSERT_TRUE(written.isDone());
  EXPECT_EQ(preferences.getString("key"), "manifest");

  // Clients answer on the service's scheduler.
  server.getContent("/ping", "pong");
  auto client = filled.httpClientFactory();
  ASSERT_NE(client, nullptr);
  // Shared, because the request writes into it while the test keeps its own hold to read the text
  // afterwards.
  auto body = std::make_shared<StringBodySink>();
  HttpRequest request;
  request.url = server.url("/ping");
  await(scheduler, client->send(request, body)->completion());
  EXPECT_EQ(body->body(), "pong");

  // Unexpected errors become uncaught-error reports naming what was going on.
  std::vector<std::string> reported;
  // The handler is global and this one refers to a local vector, so the earlier handler is kept
  // and put back as soon as the report has been made.
  const auto previous = setUncaughtErrorHandler([&](std::exception_ptr error) {
    reported.push_back(errorText(error));
    return true;
  });
  filled.errorReporter(std::make_exception_ptr(std::runtime_error("disk on fire")),
                       "while refreshing The Orvalis Handbook PDF cache");
  setUncaughtErrorHandler(previous);
  EXPECT_EQ(reported, std::vector<std::string>{
                          "Exception caught while refreshing The Orvalis Handbook PDF cache: "
                          "disk on fire"});

  // The default is a callable that does nothing harmful, not an empty function, so the commit can
  // call it without a test. Calling an empty std::function would throw.
  ASSERT_TRUE(filled.commitStepObserver);
  EXPECT_NO_THROW(filled.commitStepObserver(PdfCommitStep::committed));
  EXPECT_EQ(filled.networkTimeout, milliseconds(15000));
  EXPECT_EQ(filled.minimumBytesPerSecond, 1024);
  EXPECT_EQ(filled.lowSpeedPeriod, milliseconds(60000));
}

TEST_F(PdfDownloadPartsTest, GivenCollaboratorsAreKept) {
  PdfDownloadCollaborators given;
  std::vector<std::string> calls;
  given.applicationSupportDirectoryProvider = [&] {
    calls.push_back("support");
    return std::string("/given");
  };
  given.temporaryFileFactory = [&](const std::string&, const std::string&) {
    calls.push_back("temporary");
    return std::string("/given/tmp");
  };
  given.downloadSinkFactory = [&](const std::string&) -> std::unique_ptr<PdfDownloadSink> {
    calls.push_back("sink");
    return nullptr;
  };
  given.preferenceStringWriter = [&](const std::string&, const std::string&) {
    calls.push_back("writer");
    // The writer has to return a future, so this one is already complete although nothing was
    // stored.
    return readyUnit();
  };
  given.httpClientFactory = [&]() -> std::unique_ptr<HttpClient> {
    calls.push_back("client");
    return nullptr;
  };
  given.errorReporter = [&](std::exception_ptr, const std::string&) { calls.push_back("error"); };
  given.commitStepObserver = [&](PdfCommitStep) { calls.push_back("observer"); };
  // The three limits differ from the defaults checked in the test above, so a default put in place
  // of a given value would show.
  given.networkTimeout = milliseconds(5);
  given.minimumBytesPerSecond = 7;
  given.lowSpeedPeriod = milliseconds(9);

  const auto filled = given.withDefaults(preferences, scheduler);
  filled.applicationSupportDirectoryProvider();
  filled.temporaryFileFactory("", "");
  filled.downloadSinkFactory("");
  filled.preferenceStringWriter("key", "value");
  filled.httpClientFactory();
  filled.errorReporter(nullptr, "");
  filled.commitStepObserver(PdfCommitStep::verified);
  // The whole list is compared, so a collaborator that was replaced, or called twice, fails the
  // test.
  EXPECT_EQ(calls, (std::vector<std::string>{"support", "temporary", "sink", "writer", "client",
                                             "error", "observer"}));
  // The given writer stores nothing. A key found here would mean that the default writer had run
  // as well.
  EXPECT_FALSE(preferences.containsKey("key"));
  EXPECT_EQ(filled.networkTimeout, milliseconds(5));
  EXPECT_EQ(filled.minimumBytesPerSecond, 7);
  EXPECT_EQ(filled.lowSpeedPeriod, milliseconds(9));
}

// Fetch, transfer and the two halves of the commit, driven one by one as the service does.
TEST_F(PdfDownloadPartsTest, ThePartsFetchPlaceAndCommitABookOnTheirOwn) {
  const auto config = PdfDocumentConfig::handbook(server.baseUrl());
  std::vector<PdfCommitStep> steps;
  auto given = collaborators();
  // Set before withDefaults, because the parts below work with the filled copy and would not see a
  // later change to the original.
  given.commitStepObserver = [&](PdfCommitStep step) { steps.push_back(step); };
  const auto filled = given.withDefaults(preferences, scheduler);
  PdfDownloadConnection connection(filled.httpClientFactory, filled.networkTimeout);
  PdfCacheCommit cache(config, filled, preferences, scheduler);
  PdfManifestFetch fetch(config, connection, filled.networkTimeout, scheduler);
  std::vector<int64_t> progress;
  PdfBookTransfer transfer(config, filled, connection, cache, scheduler,
                           [&](int64_t received) { progress.push_back(received); });

  // Three bytes over 2 MiB, so the book does not divide evenly into pieces of a round size and the
  // end of the file is tested too.
  const std::string bytes = bookBytes(2 * 1024 * 1024 + 3);
  const auto published = host.publish(bytes, "7");
  EXPECT_EQ(await(scheduler, fetch.fetch()), published);
  // Nothing has been cached yet, so the local copy equals a default-made one. Fetching the
  // manifest alone must not change that.
  EXPECT_EQ(await(scheduler, cache.readLocalCopy()), PdfLocalCopy{});

  const std::string path = await(scheduler, transfer.download(published));
  EXPECT_EQ(path, cachedPdf().string());
  EXPECT_EQ(readFile(cachedPdf()), bytes);
  ASSERT_FALSE(progress.empty());
  // Progress is reported once before any byte has arrived, then up to the full size of the book.
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), static_cast<int64_t>(bytes.size()));
  // Placed, not committed: the manifest waits under its pending name.
  EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"the_orvalis_handbook.manifest.json.pending",
                                                    "the_orvalis_handbook.pdf"}));
  // The preference is written by the commit only, so a stop at this point leaves the new book
  // without a stored manifest.
  EXPECT_FALSE(preferences.containsKey(kPreferenceKey));

  await(scheduler, cache.commit(published, path));
  EXPECT_EQ(cacheFiles(), (std::vector<std::string>{"the_orvalis_handbook.manifest.json",
                                                    "the_orvalis_handbook.pdf"}));
  EXPECT_EQ(preferences.getString(kPreferenceKey), published.toJsonText());
  // The first three steps belong to the download, as the files listed after it show, and the last
  // two to the commit. The order matters: the bytes are verified and the pending manifest is
  // written before the old PDF is replaced.
  EXPECT_EQ(steps, (std::vector<PdfCommitStep>{
                       PdfCommitStep::verified, PdfCommitStep::pendingSidecarWritten,
                       PdfCommitStep::pdfReplaced, PdfCommitStep::preferenceStored,
                       PdfCommitStep::committed}));
  // Reading back after the commit gives the file, its absolute path and the manifest, where the
  // same call gave an empty copy before.
  EXPECT_EQ(await(scheduler, cache.readLocalCopy()),
            (PdfLocalCopy{true, std::filesystem::absolute(cachedPdf()).string(), published}));
}

// A file larger than the flushing steps, written in pieces of odd sizes: every byte is in the
// file, in order, once it is closed.
TEST(FilePdfDownloadSinkTest, AFileFlushedWhileWritingHoldsEveryByte) {
  TempDir dir;
  const std::string path = (dir.path() / "book.part").string();
  const std::string bytes = bookBytes((70u << 20) + 12345);
  {
    // The inner block destroys the sink before the file is read, so nothing is still open on it.
    FilePdfDownloadSink sink(path);
    size_t offset = 0;
    // The sizes run 1, 8, 57, 400, 2801 and so on, held between 1 byte and 3 MiB by the remainder.
    // The added 1 keeps a piece from being empty, so the offset moves forward on every pass.
    for (size_t piece = 1; offset < bytes.size(); piece = piece * 7 % (3u << 20) + 1) {
      // The last piece is cut to what is left, so the write does not read past the end of the
      // bytes.
      const size_t size = std::min(piece, bytes.size() - offset);
      sink.write(bytes.data() + offset, size);
      offset += size;
    }
    sink.close();
  }
  // EXPECT_TRUE on the comparison, because EXPECT_EQ would print both strings of more than 70 MiB
  // if they differed.
  EXPECT_TRUE(readFile(path) == bytes);
}

}  // namespace
}  // namespace vv
