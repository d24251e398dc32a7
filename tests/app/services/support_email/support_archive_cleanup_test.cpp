/*
 * Tests how the support service gets rid of the log archives it packs into private temporary
 * folders. One part covers deleteLogsArchive, which removes the folder that compose made in the
 * current run, also when asked twice or while a deletion is under way. The other part dates
 * folders back artificially and runs deleteStaleLogsArchives to see which leftovers go. The checks
 * look at the real file system, and logged_ must stay empty unless the cleanup itself fails.
 */
#include <gmock/gmock.h>
#include <unistd.h>

#include "support_email_fixture.h"

namespace vv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ArchiveCleanupTest : public test::SupportEmailTest {
 protected:
  // A folder as the service makes them (private to its owner), last changed `age` ago.
  std::string makeFolder(const std::string& name, std::chrono::hours age,
                         fs::perms mode = fs::perms::owner_all) {
    const std::string path = tempDir_ + "/" + name;
    fs::create_directories(path + "/inner");
    test::writeFile(path + "/inner/file", "x");
    fs::permissions(path, mode);
    // Comes last because creating the inner folder has just set this folder's time to now.
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    return path;
  }
};

TEST_F(ArchiveCleanupTest, DeleteLogsArchiveRemovesThisRunsFolderOnce) {
  await(service_.deleteLogsArchive());  // nothing made yet: harmless
  test::writeFile(logsDir_ + "/velvarine.log", "log\n");
  const auto result = compose(true);
  ASSERT_TRUE(result.attachmentPath);
  // Read before the deletion, which clears it.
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
  // Stays empty if the callback does not run, so the check below tells "not called" from "called
  // too early".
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
  // The folder in use is past the age limit too; what keeps it is that it belongs to this run.
  fs::last_write_time(current, fs::file_time_type::clock::now() - hours(48));

  // 25 and 23 hours lie on either side of the one-day limit.
  const std::string stale = makeFolder("velvarine-support-old", hours(25));
  const std::string recent = makeFolder("velvarine-support-new", hours(23));
  const std::string unrelated = makeFolder("other-old", hours(100));
  test::writeFile(tempDir_ + "/velvarine-support-file", "not a folder");
  // Dated back as well, so that it survives for being a file and not for being new.
  fs::last_write_time(tempDir_ + "/velvarine-support-file",
                      fs::file_time_type::clock::now() - hours(30));
  const std::string target = makeFolder("precious", hours(100));
  // The link has a matching name and leads to an old private folder; a cleanup that followed it
  // would delete the contents, which is checked through target.
  fs::create_directory_symlink(target, tempDir_ + "/velvarine-support-link");
  // This file must go although it was written a moment ago: the age limit does not apply to it.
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

TEST_F(ArchiveCleanupTest, OnlyPrivateFoldersOfThisUserAreRemoved) {
  // The temporary folder is shared: a folder with our name that another user owns, or that is
  // not private, is not one of ours, however old.
  using std::chrono::hours;
  constexpr uid_t kNobody = 65534;
  struct Case {
    std::string name;
    fs::perms mode;
    bool foreignOwner;
    bool removed;
  };
  // The sticky case has mode 01700. Its nine permission bits alone equal 0700, so it is kept only
  // if the special bits are compared as well.
  const std::vector<Case> cases = {
      {"velvarine-support-ours", fs::perms::owner_all, false, true},
      {"velvarine-support-shared", fs::perms::all, false, false},
      {"velvarine-support-readable",
       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
           fs::perms::others_read | fs::perms::others_exec,
       false, false},
      {"velvarine-support-sticky", fs::perms::owner_all | fs::perms::sticky_bit, false, false},
      {"velvarine-support-nobodys", fs::perms::owner_all, true, false},
      {"velvarine-support-nobodys-shared", fs::perms::all, true, false},
  };
  const bool canChown = ::geteuid() == 0;
  for (const auto& c : cases) {
    if (c.foreignOwner && !canChown) continue;  // only root can give a folder away
    const std::string path = makeFolder(c.name, hours(48), c.mode);
    if (c.foreignOwner) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
      ASSERT_EQ(::chown((path + "/inner/file").c_str(), 0, 0), 0);  // another user's file in it
    }
  }
  await(service_.deleteStaleLogsArchives());
  for (const auto& c : cases) {
    if (c.foreignOwner && !canChown) continue;
    // Looking for the inner file also catches a folder that was kept but emptied.
    EXPECT_EQ(fs::exists(tempDir_ + "/" + c.name + "/inner/file"), !c.removed) << c.name;
  }
  EXPECT_THAT(logged_, IsEmpty());
}

TEST_F(ArchiveCleanupTest, UnreadableTemporaryFolderIsLoggedAndNotPassedOn) {
  service_.temporaryDirectoryProvider = [this] { return dir_ / "missing"; };
  await(service_.deleteStaleLogsArchives());
  ASSERT_EQ(logged_.size(), 1u);
  // The text in parentheses comes from the failure itself, so only the fixed ends are compared.
  EXPECT_THAT(logged_[0],
              ::testing::StartsWith("SupportEmailService: stale log archive cleanup failed ("));
  EXPECT_THAT(logged_[0], ::testing::EndsWith(")."));
}

}  // namespace
}  // namespace vv
