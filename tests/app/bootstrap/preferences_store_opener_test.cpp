#include "app/bootstrap/preferences_store_opener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>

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

TEST(PreferencesStoreOpener, TheProgramsStoreLivesInTheConfigurationDirectory) {
  test::TempDir config;
  setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
  EXPECT_EQ(PreferencesStoreOpener::programStorePath(),
            config.path() + "/velvarine/preferences.json");
}

}  // namespace
}  // namespace vv
