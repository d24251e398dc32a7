#include "app/platform/preferences_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/platform/scheduler.h"
#include "app/platform/test_files.h"

namespace vv {
namespace {

class FilePreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Scheduler::setInstance(&scheduler_); }
  void TearDown() override { Scheduler::setInstance(nullptr); }

  // Waits for a write's completion, which arrives through the scheduler.
  template <class T>
  Future<T> await(const Future<T>& future) {
    EXPECT_TRUE(scheduler_.runUntil([&] { return future.isDone(); }));
    return future;
  }
  nlohmann::json fileContents() { return nlohmann::json::parse(test::readFile(path_)); }

  ManualScheduler scheduler_;
  test::TempDir dir_;
  std::string path_ = dir_ / "velvarine/preferences.json";
};

TEST_F(FilePreferencesStoreTest, EveryTypeRoundTripsThroughTheFileExactly) {
  const std::vector<std::pair<std::string, PreferenceValue>> cases = {
      {"text", std::string("dark \"mode\" ü")},
      {"emptyText", std::string()},
      {"list", std::vector<std::string>{"a", "", "ß"}},
      {"emptyList", std::vector<std::string>{}},
      {"flag", false},
      {"count", int64_t{-9007199254740993}},
      {"maxCount", std::numeric_limits<int64_t>::max()},
      {"wholeFraction", 2.0},
      {"fraction", 0.1 + 0.2},
  };
  {
    auto store = FilePreferencesStore::open(path_);
    for (const auto& [key, value] : cases) store->write(key, value);
    await(store->flush());
  }
  auto reopened = FilePreferencesStore::open(path_);
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    auto read = reopened->read(key);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->index(), value.index());
    EXPECT_EQ(*read, value);
  }
}

TEST_F(FilePreferencesStoreTest, ValueOfAnotherTypeReadsAsAbsent) {
  auto store = FilePreferencesStore::open(path_);
  store->setInt("zoom", 3);
  store->setDouble("ratio", 3.0);
  store->setStringList("tabs", {"x"});
  await(store->flush());
  auto reopened = FilePreferencesStore::open(path_);
  EXPECT_EQ(reopened->getInt("zoom"), 3);
  EXPECT_FALSE(reopened->getDouble("zoom"));
  EXPECT_FALSE(reopened->getInt("ratio"));
  EXPECT_FALSE(reopened->getString("tabs"));
  EXPECT_FALSE(reopened->getBool("missing"));
}

TEST_F(FilePreferencesStoreTest, RemoveDeletesTheKeyFromMemoryAndFile) {
  auto store = FilePreferencesStore::open(path_);
  store->setBool("a", true);
  store->setBool("b", true);
  await(store->remove("a"));
  EXPECT_FALSE(store->containsKey("a"));
  EXPECT_EQ(fileContents(), nlohmann::json({{"b", true}}));
}

TEST_F(FilePreferencesStoreTest, TwoStoresOnOnePathKeepEachOthersKeys) {
  auto first = FilePreferencesStore::open(path_);
  auto second = FilePreferencesStore::open(path_);
  std::vector<Future<Unit>> writes;
  for (int i = 0; i < 20; ++i) {
    writes.push_back(first->setInt("first." + std::to_string(i), i));
    writes.push_back(second->setInt("second." + std::to_string(i), i));
  }
  await(whenAll(writes));
  auto merged = FilePreferencesStore::open(path_);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(merged->getInt("first." + std::to_string(i)), i);
    EXPECT_EQ(merged->getInt("second." + std::to_string(i)), i);
  }
  // Unknown entries another version wrote survive our changes too.
  test::writeFile(path_, R"({"future": {"nested": 1}, "kept": "yes"})");
  await(first->setBool("mine", true));
  EXPECT_EQ(fileContents(),
            nlohmann::json::parse(R"({"future": {"nested": 1}, "kept": "yes", "mine": true})"));
}

TEST_F(FilePreferencesStoreTest, UnparsableFileIsMovedAsideAndTheStoreStartsEmpty) {
  for (const std::string broken : {"{\"a\": tru", "[1, 2]", ""}) {
    SCOPED_TRACE(broken);
    test::writeFile(path_, broken);
    std::filesystem::remove(path_ + ".corrupt");
    auto store = FilePreferencesStore::open(path_);
    EXPECT_FALSE(store->containsKey("a"));
    EXPECT_FALSE(std::filesystem::exists(path_));
    EXPECT_EQ(test::readFile(path_ + ".corrupt"), broken);
    await(store->setString("a", "fresh"));
    EXPECT_EQ(fileContents(), nlohmann::json({{"a", "fresh"}}));
  }
}

TEST_F(FilePreferencesStoreTest, FailedWriteRejectsTheFutureButKeepsTheValueInMemory) {
  auto store = FilePreferencesStore::open(path_);
  await(store->setString("kept", "on disk"));
  // The folder of the store turns into a plain file: neither lock nor temporary file can be made.
  const auto folder = std::filesystem::path(path_).parent_path();
  std::filesystem::remove_all(folder);
  test::writeFile(folder.string(), "not a folder");

  auto failed = await(store->setString("theme", "dark"));
  EXPECT_TRUE(failed.hasError());
  EXPECT_EQ(store->getString("theme"), "dark");

  auto notFinite = store->setDouble("zoom", std::numeric_limits<double>::infinity());
  EXPECT_TRUE(notFinite.hasError());
  EXPECT_TRUE(store->getDouble("zoom").has_value());
}

TEST_F(FilePreferencesStoreTest, WritesLeaveNoTemporaryFilesBehind) {
  auto store = FilePreferencesStore::open(path_);
  for (int i = 0; i < 5; ++i) store->setInt("n", i);
  await(store->flush());
  std::vector<std::string> names;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(path_).parent_path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"preferences.json", "preferences.json.lock"}));
  EXPECT_EQ(FilePreferencesStore::open(path_)->getInt("n"), 4);
}

}  // namespace
}  // namespace vv
