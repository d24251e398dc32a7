/*
 * Checks how appended log entries move between the current log file and its single rotated copy,
 * using real files in a temporary folder. Each test calls the static append function directly, so
 * no service or scheduler is involved, and then compares the files byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/platform/test_files.h"
#include "app/services/log/app_log_service.h"

namespace vv {
namespace {

namespace fs = std::filesystem;
constexpr size_t kMax = AppLogService::kMaxLogFileBytes;

class AppLogFilesTest : public ::testing::Test {
 protected:
  std::string current() const { return dir_ / AppLogService::kLogFileName; }
  std::string rotated() const { return dir_ / AppLogService::kRotatedLogFileName; }
  void append(const std::string& entry) { AppLogService::_appendLogLine(dir_.path(), entry); }

  test::TempDir dir_;
};

TEST_F(AppLogFilesTest, RotatesOnlyWhenANonEmptyFileWouldPassTheLimit) {
  struct Case {
    const char* name;
    std::optional<size_t> existingBytes;  // none: no file
    size_t entryBytes;
    bool rotates;
  };
  // The limit is inclusive: kMax - 10 bytes plus an entry of 10 gives exactly kMax and stays,
  // while 11 rotates. An empty file is not worth rotating, whatever the entry's size.
  const std::vector<Case> cases = {
      {"missing file, entry of exactly the limit", std::nullopt, kMax, false},
      {"empty file, entry of exactly the limit", 0, kMax, false},
      {"file filled up to the limit exactly", kMax - 10, 10, false},
      {"one byte past the limit", kMax - 10, 11, true},
      {"file already over the limit", kMax + 100, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both files go first, so that a rotated file from one case cannot satisfy or spoil the next.
    fs::remove(current());
    fs::remove(rotated());
    const std::string before = c.existingBytes ? std::string(*c.existingBytes, 'o') : "";
    if (c.existingBytes) test::writeFile(current(), before);
    // The line break counts towards the entry, hence one byte less here.
    const std::string entry(c.entryBytes - 1, 'n');
    append(entry + "\n");
    if (c.rotates) {
      EXPECT_EQ(test::readFile(rotated()), before);
      EXPECT_EQ(test::readFile(current()), entry + "\n");
    } else {
      EXPECT_FALSE(fs::exists(rotated()));
      EXPECT_EQ(test::readFile(current()), before + entry + "\n");
    }
  }
}

TEST_F(AppLogFilesTest, AfterTwoRotationsOnlyTheNewestRotatedFileRemains) {
  // Just over half the limit, so any two entries together pass it and each append after the first
  // rotates.
  const std::string half(kMax / 2 + 1, 'a');
  append("first" + half);
  append("second" + half);  // rotation 1
  append("third" + half);   // rotation 2
  EXPECT_EQ(test::readFile(rotated()), "second" + half);
  EXPECT_EQ(test::readFile(current()), "third" + half);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename());
  // Directory iteration has no defined order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"velvarine.log", "velvarine.log.1"}));
}

TEST_F(AppLogFilesTest, OversizedEntryIsWrittenCapped) {
  append(std::string(kMax + 1, 'x'));
  const std::string written = test::readFile(current());
  EXPECT_EQ(written.size(), kMax);
  // The marker takes the last 15 bytes inside the limit and is not added on top of it.
  EXPECT_EQ(written.substr(kMax - 15), AppLogService::kTruncatedMarker);
}

}  // namespace
}  // namespace vv
