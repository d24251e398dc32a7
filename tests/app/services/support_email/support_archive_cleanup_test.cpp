#include <gmock/gmock.h>

#include "support_email_fixture.h"

namespace vv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ArchiveCleanupTest : public test::SupportEmailTest {
 protected:
  std::string makeFolder(const std::string& name, std::chrono::hours age) {
    const std::string path = tempDir_ + "/" + name;
    fs::create_directories(path + "/inner");
    test::writeFile(path + "/inner/file", "x");
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    return path;
  }
};

TEST_F(ArchiveCleanupTest, DeleteLogsArchiveRemovesThisRunsFolderOnce) {
  await(service_.deleteLogsArchive());  // nothing made yet: harmless
  test::writeFile(logsDir_ + "/velvarine.log", "log\n");
  const auto result = compose(true);
  ASSERT_TRUE(result.attachmentPath);
  const std::string folder = *service_.currentArchiveDirectory();
  await(service_.deleteLogsArchive());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(service_.currentArchiveDirectory());
  await(service_.deleteLogsArchive());
  EXPECT_THAT(logged_, IsEmpty());
  // A later request makes a new folder.
  EXPECT_TRUE(compose(true).attachmentPath);
  EXPECT_EQ(archiveFolders().size(), 1u);
}

TEST_F(ArchiveCleanupTest, ARequestWhileTheDeletionIsUnderWayWaitsForIt) {
  // Closing the window starts the deletion; the exit hook asks again before it has finished.
  test::writeFile(logsDir_ + "/velvarine.log", "log\n");
  ASSERT_TRUE(compose(true).attachmentPath);
  const std::string folder = *service_.currentArchiveDirectory();
  auto first = service_.deleteLogsArchive();
  auto second = service_.deleteLogsArchive();
  EXPECT_FALSE(second.isDone());
  std::optional<bool> goneWhenDone;
  second.whenDone([&](const Future<Unit>&) { goneWhenDone = !fs::exists(folder); });
  await(second);
  EXPECT_EQ(goneWhenDone, true);
  EXPECT_TRUE(first.isDone());
  EXPECT_TRUE(service_.deleteLogsArchive().isDone()) << "nothing left to wait for";
  EXPECT_THAT(logged_, IsEmpty());
}

TEST_F(ArchiveCleanupTest, StaleFoldersOlderThanADayGoWhileRecentAndOtherEntriesStay) {
  using std::chrono::hours;
  test::writeFile(logsDir_ + "/velvarine.log", "log\n");
  ASSERT_TRUE(compose(true).attachmentPath);
  const std::string current = *service_.currentArchiveDirectory();
  fs::last_write_time(current, fs::file_time_type::clock::now() - hours(48));

  const std::string stale = makeFolder("velvarine-support-old", hours(25));
  const std::string recent = makeFolder("velvarine-support-new", hours(23));
  const std::string unrelated = makeFolder("other-old", hours(100));
  test::writeFile(tempDir_ + "/velvarine-support-file", "not a folder");
  fs::last_write_time(tempDir_ + "/velvarine-support-file",
                      fs::file_time_type::clock::now() - hours(30));
  const std::string target = makeFolder("precious", hours(100));
  fs::create_directory_symlink(target, tempDir_ + "/velvarine-support-link");
  test::writeFile(logsDir_ + "/support-logs.zip", "legacy archive");

  await(service_.deleteStaleLogsArchives());
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(current));
  EXPECT_TRUE(fs::exists(unrelated));
  EXPECT_TRUE(fs::exists(tempDir_ + "/velvarine-support-file"));
  EXPECT_TRUE(fs::exists(target + "/inner/file"));
  EXPECT_FALSE(fs::exists(logsDir_ + "/support-logs.zip"));
  EXPECT_TRUE(fs::exists(logsDir_ + "/velvarine.log"));
  EXPECT_THAT(logged_, IsEmpty());
}

TEST_F(ArchiveCleanupTest, UnreadableTemporaryFolderIsLoggedAndNotPassedOn) {
  service_.temporaryDirectoryProvider = [this] { return dir_ / "missing"; };
  await(service_.deleteStaleLogsArchives());
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_THAT(logged_[0],
              ::testing::StartsWith("SupportEmailService: stale log archive cleanup failed ("));
  EXPECT_THAT(logged_[0], ::testing::EndsWith(")."));
}

}  // namespace
}  // namespace vv
