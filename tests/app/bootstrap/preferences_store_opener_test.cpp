/*
 * Exercises an opener that turns a factory callback into one shared store: overlapping and later
 * calls get the same object, a failed opening can be repeated, and the wait for pending writes
 * ends when they finish or a time limit passes. The tests move a ManualScheduler by hand and read
 * a result once its future is done. The write test works on a real file and holds its lock to
 * stall the store.
 */
#include "app/bootstrap/preferences_store_opener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "app/platform/atomic_file.h"
#include "base/manual_scheduler.h"
#include "launcher/child_process.h"

namespace vv {
namespace {

TEST(PreferencesStoreOpener, OpensOnceAndHandsEveryCallerTheSameStore) {
  ManualScheduler scheduler;
  std::atomic<int> opened{0};
  PreferencesStoreOpener opener(
      [&] {
        ++opened;
        return std::make_shared<MemoryPreferencesStore>();
      },
      scheduler);
  auto first = opener.open();
  auto second = opener.open();  // while the first is still under way
  ASSERT_TRUE(scheduler.runUntil([&] { return first.isDone() && second.isDone(); }));
  // A finished opening serves later callers at once, so this future is done without running the
  // scheduler again.
  auto third = opener.open();
  ASSERT_TRUE(third.isDone());
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first.get(), third.get());
  EXPECT_EQ(opened, 1);
}

TEST(PreferencesStoreOpener, AFailedOpeningIsReportedAndTriedAgain) {
  ManualScheduler scheduler;
  std::atomic<int> attempts{0};
  PreferencesStoreOpener opener(
      [&]() -> std::shared_ptr<PreferencesStore> {
        // The counter is 1 on the first call, which throws, and 2 on the retry, which succeeds; a
        // kept failure would make the second opening fail too.
        if (++attempts == 1) throw std::runtime_error("disk gone");
        return std::make_shared<MemoryPreferencesStore>();
      },
      scheduler);
  auto failed = opener.open();
  ASSERT_TRUE(scheduler.runUntil([&] { return failed.isDone(); }));
  EXPECT_TRUE(failed.hasError());
  auto retried = opener.open();
  ASSERT_TRUE(scheduler.runUntil([&] { return retried.isDone(); }));
  EXPECT_FALSE(retried.hasError());
  EXPECT_NE(retried.get(), nullptr);
}

TEST(PreferencesStoreOpener, LeavingWaitsForTheOpenedStoresWritesButNotForEver) {
  ManualScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  test::TempDir dir;
  const std::string path = dir.path() + "/preferences.json";
  PreferencesStoreOpener opener(
      [path] { return std::shared_ptr<PreferencesStore>(FilePreferencesStore::open(path)); },
      scheduler);
  EXPECT_TRUE(opener.waitForWrites().isDone());  // nothing opened: nothing to wait for

  auto opening = opener.open();
  ASSERT_TRUE(scheduler.runUntil([&] { return opening.isDone(); }));
  // A slow disk, played by another holder of the store's lock.
  auto busy = std::make_unique<FileLock>(path + ".lock");
  opening.get()->setBool("settings.darkMode", true);
  auto waiting = opener.waitForWrites();
  // One millisecond short of the limit the wait must still be pending, so its later end comes from
  // the released lock.
  scheduler.advance(PreferencesStoreOpener::kQuitWriteWait - Millis(1));
  EXPECT_FALSE(waiting.isDone());
  busy.reset();
  ASSERT_TRUE(scheduler.runUntil([&] { return waiting.isDone(); }));
  // Opening the file anew shows that the value reached the disk and not just the store in memory.
  EXPECT_EQ(FilePreferencesStore::open(path)->getBool("settings.darkMode"), true);

  busy = std::make_unique<FileLock>(path + ".lock");
  opening.get()->setBool("settings.darkMode", false);
  waiting = opener.waitForWrites();
  scheduler.advance(PreferencesStoreOpener::kQuitWriteWait);
  EXPECT_TRUE(waiting.isDone());  // given up: the disk is stuck
  busy.reset();
  // Giving up ended the wait, not the need to write; with the lock free, a new wait can finish.
  auto flushed = opener.waitForWrites();
  ASSERT_TRUE(scheduler.runUntil([&] { return flushed.isDone(); }));
  // The scheduler is a local, so the global pointer to it must be cleared before it is destroyed.
  Scheduler::setInstance(nullptr);
}

TEST(PreferencesStoreOpener, TheProgramsStoreLivesInTheConfigurationDirectory) {
  test::TempDir config;
  // The last argument replaces a value already in the environment, and the setting outlasts this
  // test within the process.
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  EXPECT_EQ(PreferencesStoreOpener::programStorePath(),
            config.path() + "/velvarine/preferences.json");
}

}  // namespace
}  // namespace vv
