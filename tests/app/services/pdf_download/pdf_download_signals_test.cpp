// What the service tells its listeners: every snapshot change on its own signal, and each change
// of the cached copy (appearing, disappearing, replaced) on a second one that progress never
// reaches.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/services/pdf_download/pdf_download_fixture.h"

namespace vv {
namespace {

using testing::bookBytes;
using testing::manifestFor;

class PdfCachedCopySignalTest : public testing::PdfDownloadServiceTest {
 public:
  // Snapshots name the copy by its absolute path, so the fixture's path is made absolute before
  // the strings are compared.
  std::string absoluteCachedPdf() const { return std::filesystem::absolute(cachedPdf()).string(); }
};

// Three initialisations in a row: an empty cache publishes one snapshot but no copy change, a
// seeded cache gives one change, and finding the same copy again leaves the count at one.
TEST_F(PdfCachedCopySignalTest, InitializeFiresOnlyWhenItFindsACopy) {
  initialize();
  EXPECT_EQ(snapshots.size(), 1u);
  EXPECT_TRUE(copyChanges.empty());

  const std::string bytes = bookBytes(30000);
  seedCache(bytes, manifestFor(bytes, "1"));
  initialize();
  ASSERT_EQ(copyChanges.size(), 1u);
  EXPECT_TRUE(copyChanges[0].hasCachedPdf);
  EXPECT_EQ(copyChanges[0].cachedFilePath, absoluteCachedPdf());

  initialize();  // the same copy again
  EXPECT_EQ(copyChanges.size(), 1u);
}

TEST_F(PdfCachedCopySignalTest, ADownloadWithProgressFiresOnceAtItsCommit) {
  const std::string bytes = bookBytes(4 * 1024 * 1024);
  host.publish(bytes, "1");
  refresh();

  // One percent of 4 MiB is about 41,943 bytes, so roughly 100 steps are possible; the bound of 50
  // leaves room for reads that cross more than one percent at once.
  const auto progress = std::count_if(snapshots.begin(), snapshots.end(), [](const auto& s) {
    return s.isDownloading && s.downloadedBytes > 0;
  });
  EXPECT_GE(progress, 50) << "a 4 MiB book reports each whole percent";
  ASSERT_EQ(copyChanges.size(), 1u);
  // The listeners read the committed state, not a moment before it.
  EXPECT_TRUE(copyChanges[0].hasCachedPdf);
  EXPECT_EQ(copyChanges[0].cachedFilePath, absoluteCachedPdf());
  EXPECT_FALSE(copyChanges[0].isDownloading);
  // Comparing whole snapshots shows that the copy signal carries the final state and that no
  // different snapshot follows it.
  EXPECT_EQ(copyChanges[0], snapshots.back());
}

TEST_F(PdfCachedCopySignalTest, ANewVersionAtTheSamePathIsAReplacement) {
  const std::string oldBytes = bookBytes(40000, 1);
  seedCache(oldBytes, manifestFor(oldBytes, "1"));
  initialize();
  ASSERT_EQ(copyChanges.size(), 1u);

  host.publish(bookBytes(60000, 2), "2");
  refresh();
  ASSERT_EQ(copyChanges.size(), 2u);
  // Path and hasCachedPdf are the same before and after, so a change test built on these two alone
  // would miss the replacement.
  EXPECT_EQ(copyChanges[1].cachedFilePath, copyChanges[0].cachedFilePath);
  EXPECT_TRUE(copyChanges[1].hasCachedPdf);
  EXPECT_FALSE(copyChanges[1].isDownloading);

  refresh();  // up to date: nothing to replace
  EXPECT_EQ(copyChanges.size(), 2u);
}

TEST_F(PdfCachedCopySignalTest, RefreshesThatKeepTheCopyDoNotFire) {
  const std::string bytes = bookBytes(40000, 1);
  const auto cached = manifestFor(bytes, "1");
  const std::string newer = bookBytes(40000, 2);
  // serve sets up the host for one refresh; failure is what the snapshot must hold afterwards,
  // with nullopt for a refresh that succeeds.
  struct Case {
    const char* name;
    std::function<void(testing::BookHost&)> serve;
    std::optional<PdfDownloadFailure> failure;
  };
  const std::vector<Case> cases = {
      {"up to date", [&](auto& h) { h.publish(bytes, "1"); }, std::nullopt},
      {"manifest refused", [](auto& h) { h.setManifestBody("busy", 503); },
       PdfDownloadFailure::server},
      {"manifest unusable", [](auto& h) { h.setManifestBody("[1]"); }, PdfDownloadFailure::server},
      {"new PDF missing",
       [&](auto& h) {
         h.publish(newer, "2");
         h.setPdf("gone", 404);
       },
       PdfDownloadFailure::server},
      {"new PDF damaged",
       [&](auto& h) {
         h.setManifestBody(manifestFor(newer, "2").toJsonText());
         // Old and new books both have 40,000 bytes, so it takes the hash to tell that the served
         // body is not the announced one.
         h.setPdf(bytes);
       },
       PdfDownloadFailure::invalidFile},
  };
  seedCache(bytes, cached);
  initialize();
  ASSERT_EQ(copyChanges.size(), 1u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this count, a refresh that published nothing at all would also pass the check on
    // copyChanges.
    const size_t notified = snapshots.size();
    c.serve(host);
    refresh();
    EXPECT_EQ(service().snapshot().failure, c.failure);
    EXPECT_TRUE(service().snapshot().hasCachedPdf);
    EXPECT_GT(snapshots.size(), notified);  // the refresh itself was heard
    EXPECT_EQ(copyChanges.size(), 1u);
  }
}

TEST_F(PdfCachedCopySignalTest, ALostCopyFires) {
  const std::string bytes = bookBytes(40000, 1);
  seedCache(bytes, manifestFor(bytes, "1"));
  initialize();
  ASSERT_EQ(copyChanges.size(), 1u);

  // The new version cannot be committed: the old book was replaced and both are gone.
  host.publish(bookBytes(50000, 2), "2");
  // Switched on only after the seeded copy has been loaded, so what fails is the storing of the
  // new manifest.
  preferences.failWrites = true;
  refresh();
  ASSERT_EQ(copyChanges.size(), 2u);
  EXPECT_FALSE(copyChanges[1].hasCachedPdf);
  EXPECT_FALSE(copyChanges[1].cachedFilePath);
  EXPECT_EQ(copyChanges[1].failure, PdfDownloadFailure::storage);
}

TEST_F(PdfCachedCopySignalTest, ACopyGoneFromTheDiskIsHeardAtTheNextRefresh) {
  const std::string bytes = bookBytes(40000, 1);
  // publish returns the manifest it serves, so the cache holds the very version on offer and only
  // the missing file can make the refresh download.
  seedCache(bytes, host.publish(bytes, "1"));
  initialize();
  ASSERT_EQ(copyChanges.size(), 1u);

  std::filesystem::remove(cachedPdf());
  // With the download failing, no new copy arrives and the loss remains the last change.
  host.setPdf("gone", 404);
  refresh();
  ASSERT_EQ(copyChanges.size(), 2u);
  EXPECT_FALSE(copyChanges[1].hasCachedPdf);
  EXPECT_TRUE(copyChanges[1].isDownloading);  // heard as the download starts
  EXPECT_FALSE(service().snapshot().hasCachedPdf);
}

}  // namespace
}  // namespace vv
