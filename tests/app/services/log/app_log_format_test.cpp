/*
 * Pins down the text of log entries through the service's static functions: the time stamp, the
 * layout of an entry, and the cutting of text at a byte limit without splitting a UTF-8 character.
 * The last two tests belong together, since a capped entry has to end on a whole character before
 * its marker.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "app/services/log/app_log_service.h"

namespace vv {
namespace {

constexpr size_t kMax = AppLogService::kMaxLogFileBytes;

// The expected texts depend on the zone, so TZ is fixed before any formatting.
TEST(AppLogFormat, TimestampIsLocalIsoWithMillisecondsAndMicrosecondsOnlyWhenNonZero) {
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  using namespace std::chrono;
  // 2024-07-01T10:20:30Z is 12:20:30 in Berlin (summer time).
  const sys_seconds base = sys_days{year{2024} / 7 / 1} + hours(10) + minutes(20) + seconds(30);
  struct Case {
    microseconds fraction;
    std::string expected;
  };
  // 7000 microseconds are 7 whole milliseconds and print as three digits; a single microsecond
  // needs all six.
  const std::vector<Case> cases = {
      {microseconds(0), "2024-07-01T12:20:30.000"},
      {microseconds(7000), "2024-07-01T12:20:30.007"},
      {microseconds(123456), "2024-07-01T12:20:30.123456"},
      {microseconds(1), "2024-07-01T12:20:30.000001"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AppLogService::formatTimestamp(base + c.fraction), c.expected);
  ::unsetenv("TZ");
  ::tzset();
}

TEST(AppLogFormat, EntryIsTimeMessageOptionalTraceAndLineBreak) {
  const std::string entry = AppLogService::formatEntry("first\nsecond", std::string("#0 frame"));
  ASSERT_EQ(entry.front(), '[');
  const auto close = entry.find("] ");
  ASSERT_NE(close, std::string::npos);
  // The stamp differs from run to run, so the comparison starts at its closing bracket.
  EXPECT_EQ(entry.substr(close), "] first\nsecond\n#0 frame\n");
  const std::string plain = AppLogService::formatEntry("only", std::nullopt);
  EXPECT_EQ(plain.substr(plain.find("] ")), "] only\n");
}

TEST(AppLogFormat, SafeUtf8PrefixEndsOnACompleteCharacter) {
  struct Case {
    std::string bytes;
    int64_t max;
    std::string expected;
  };
  const std::string euro = "\xE2\x82\xAC";      // 3 bytes
  const std::string clef = "\xF0\x9D\x84\x9E";  // 4 bytes
  // The limit counts bytes, and a negative one acts like zero. Invalid input ends the prefix
  // instead of being replaced, even when valid text follows, as in "more".
  const std::vector<Case> cases = {
      {"abc", 2, "ab"},
      {"abc", 10, "abc"},
      {"abc", 0, ""},
      {"abc", -5, ""},
      {"a" + euro, 3, "a"},
      {"a" + euro, 4, "a" + euro},
      {clef + "x", 3, ""},
      {clef + "x", 4, clef},
      {"ok\xFFmore", 10, "ok"},      // invalid byte
      {"ok\xC0\xAF", 10, "ok"},      // overlong form
      {"ok\xED\xA0\x80", 10, "ok"},  // surrogate
      {"ok\xE2\x82", 10, "ok"},      // truncated at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes) + " max " + std::to_string(c.max));
    EXPECT_EQ(AppLogService::_safeUtf8Prefix(c.bytes, c.max), c.expected);
  }
}

TEST(AppLogFormat, EntryOfExactlyTheLimitStaysWholeAndALongerOneIsCutOnACharacter) {
  const std::string exact(kMax, 'x');
  EXPECT_EQ(AppLogService::_capEntryToMaxBytes(exact), exact);

  // One byte over the limit, with three-byte characters placed so that the cut at
  // kMax - 15 falls on each position inside a character.
  const std::string euro = "\xE2\x82\xAC";
  const std::string marker(AppLogService::kTruncatedMarker);
  for (size_t lead = 0; lead < 3; ++lead) {
    SCOPED_TRACE(lead);
    std::string entry(lead, 'a');
    while (entry.size() + euro.size() <= kMax + 1) entry += euro;
    // Fills the last zero to two bytes, so the entry is exactly one byte over the limit for each
    // lead.
    entry.append(kMax + 1 - entry.size(), 'z');
    const size_t room = kMax - marker.size();
    // Integer division drops a partial character: if room were 100 and lead 2, 98 / 3 * 3 gives 96
    // and keep is 98.
    const size_t keep = lead + (room - lead) / 3 * 3;  // whole characters that fit

    const std::string capped = AppLogService::_capEntryToMaxBytes(entry);
    // Backing up to a character boundary may leave the result up to two bytes short of the limit.
    EXPECT_LE(capped.size(), kMax);
    EXPECT_EQ(capped.size(), keep + marker.size());
    EXPECT_EQ(capped.substr(0, keep), entry.substr(0, keep));
    EXPECT_EQ(capped.substr(keep), marker);
  }
}

}  // namespace
}  // namespace vv
