#include "app/platform/preferences_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "app/platform/atomic_file.h"
#include "app/platform/test_files.h"
#include "base/manual_scheduler.h"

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

// A JSON object whose "extra" member holds `depth` - 1 nested arrays: `depth` levels in all.
std::string nestedDocument(size_t depth) {
  return R"({"settings.darkMode":false,"extra":)" + std::string(depth - 1, '[') +
         std::string(depth - 1, ']') + "}";
}

// A JSON object of exactly `size` bytes.
std::string documentOfSize(size_t size) {
  const std::string head = R"({"settings.darkMode":false,"pad":")";
  return head + std::string(size - head.size() - 2, 'x') + "\"}";
}

TEST_F(FilePreferencesStoreTest, OversizedOrDeeplyNestedFilesAreDamagedAndSetAside) {
  constexpr size_t kLimit = FilePreferencesStore::kMaxFileBytes;
  constexpr int kDepth = FilePreferencesStore::kMaxDepth;
  struct Case {
    std::string what;
    std::string contents;
    std::string reason;  // empty: the file is fine
  };
  const std::vector<Case> cases = {
      {"nested to the limit", nestedDocument(kDepth), ""},
      {"nested one level too deep", nestedDocument(kDepth + 1),
       "nested deeper than " + std::to_string(kDepth) + " levels"},
      {"exactly the size limit", documentOfSize(kLimit), ""},
      {"one byte over the size limit", documentOfSize(kLimit + 1),
       "larger than " + std::to_string(kLimit) + " bytes"},
      {"not JSON", "{\"a\": tru", "not valid JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path_ + ".corrupt");
    test::writeFile(path_, c.contents);
    std::vector<std::string> reports;
    auto store = FilePreferencesStore::open(
        path_, [&](const std::string& message) { reports.push_back(message); });
    if (c.reason.empty()) {
      EXPECT_EQ(store->getBool("settings.darkMode"), false);
      EXPECT_TRUE(reports.empty());
      EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt"));
      continue;
    }
    EXPECT_FALSE(store->containsKey("settings.darkMode"));
    EXPECT_EQ(test::readFile(path_ + ".corrupt"), c.contents);
    EXPECT_EQ(reports,
              std::vector<std::string>{"PreferencesStore: " + path_ + " was damaged (" + c.reason +
                                       ") and was moved aside as " + path_ + ".corrupt"});
    await(store->setBool("settings.darkMode", true));
    EXPECT_EQ(fileContents(), nlohmann::json({{"settings.darkMode", true}}));
  }
}

TEST_F(FilePreferencesStoreTest, FoldersInPlaceOfTheFileOrItsLockAreSetAside) {
  // Neither can be read or locked; the store opens empty and writes work again.
  for (const std::string& target : {path_, path_ + ".lock"}) {
    SCOPED_TRACE(target);
    std::filesystem::remove_all(target + ".corrupt");
    std::filesystem::remove(target);  // the lock file of the round before
    std::filesystem::create_directories(target + "/inside");
    std::vector<std::string> reports;
    std::unique_ptr<FilePreferencesStore> store;
    ASSERT_NO_THROW(store = FilePreferencesStore::open(
                        path_, [&](const std::string& message) { reports.push_back(message); }));
    EXPECT_TRUE(std::filesystem::is_directory(target + ".corrupt/inside"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].rfind("PreferencesStore: " + target + " was damaged (", 0), 0u)
        << reports[0];
    await(store->setBool("settings.darkMode", true));
    EXPECT_EQ(fileContents(), nlohmann::json({{"settings.darkMode", true}}));
    std::filesystem::remove(path_);
  }
}

TEST_F(FilePreferencesStoreTest, AHostileFileNeitherExhaustsMemoryNorCrashesTheWriter) {
  // 4 MB of valid JSON, two million levels deep: writing it back recursed until the stack ran out.
  constexpr size_t kLevels = 2'000'000;
  test::writeFile(path_, R"({"settings.darkMode":false,"extra":)" + std::string(kLevels, '[') +
                             std::string(kLevels, ']') + "}");
  for (const size_t levels : {kLevels, size_t{100'000}}) {  // too large, and merely too deep
    SCOPED_TRACE(levels);
    if (levels != kLevels) test::writeFile(path_, nestedDocument(levels));
    auto store = FilePreferencesStore::open(path_);
    EXPECT_FALSE(store->containsKey("settings.darkMode"));
    await(store->setBool("settings.darkMode", true));
    EXPECT_EQ(FilePreferencesStore::open(path_)->getBool("settings.darkMode"), true);
  }
}

TEST_F(FilePreferencesStoreTest, OlderDamagedFilesAreKeptUpToTheLimit) {
  // Each start finds another damaged file; the newest is ".corrupt", older ones move down the line.
  const int kept = FilePreferencesStore::kKeptDamagedFiles;
  for (int i = 0; i <= kept; ++i) {
    test::writeFile(path_, "damaged " + std::to_string(i));
    FilePreferencesStore::open(path_);
  }
  EXPECT_EQ(test::readFile(path_ + ".corrupt"), "damaged " + std::to_string(kept));
  for (int generation = 1; generation < kept; ++generation) {
    EXPECT_EQ(test::readFile(path_ + ".corrupt." + std::to_string(generation)),
              "damaged " + std::to_string(kept - generation));
  }
  EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt." + std::to_string(kept)));
}

TEST_F(FilePreferencesStoreTest, AFileDamagedWhileRunningIsSetAsideByTheNextWriteAndReported) {
  std::vector<std::string> reports;
  std::mutex mutex;  // the write reports from its worker
  auto store = FilePreferencesStore::open(path_, [&](const std::string& message) {
    std::lock_guard lock(mutex);
    reports.push_back(message);
  });
  test::writeFile(path_, nestedDocument(FilePreferencesStore::kMaxDepth + 1));
  await(store->setString("a", "fresh"));
  EXPECT_EQ(fileContents(), nlohmann::json({{"a", "fresh"}}));
  EXPECT_EQ(test::readFile(path_ + ".corrupt"),
            nestedDocument(FilePreferencesStore::kMaxDepth + 1));
  std::lock_guard lock(mutex);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("nested deeper than"), std::string::npos) << reports[0];
}

TEST_F(FilePreferencesStoreTest, WaitingForWritesEndsWhenTheyAreOnDiskOrWhenTheLimitPasses) {
  const auto limit = std::chrono::milliseconds(2000);
  for (const bool diskCatchesUp : {true, false}) {
    SCOPED_TRACE(diskCatchesUp ? "the write ends in time" : "the write is stuck");
    std::vector<std::string> reports;
    auto store = FilePreferencesStore::open(
        path_, [&](const std::string& message) { reports.push_back(message); });
    // Another instance holds the file's lock: the write waits behind it, as behind a slow disk.
    auto busy = std::make_unique<FileLock>(path_ + ".lock");
    store->setBool("settings.darkMode", diskCatchesUp);
    auto waiting = store->waitForWrites(limit);
    scheduler_.advance(limit - std::chrono::milliseconds(1));
    EXPECT_FALSE(waiting.isDone());
    if (diskCatchesUp) {
      busy.reset();
      await(waiting);
      EXPECT_EQ(fileContents()["settings.darkMode"], true);
      EXPECT_TRUE(reports.empty());
      EXPECT_EQ(scheduler_.pendingTimers(), 0u);
    } else {
      scheduler_.advance(std::chrono::milliseconds(1));
      EXPECT_TRUE(waiting.isDone());
      EXPECT_EQ(reports,
                std::vector<std::string>{"PreferencesStore: stopped waiting for the writes to " +
                                         path_ + " after 2000 ms; the latest changes may be lost"});
      busy.reset();
      await(store->flush());
      EXPECT_EQ(fileContents()["settings.darkMode"], false);
    }
    EXPECT_FALSE(waiting.hasError());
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
