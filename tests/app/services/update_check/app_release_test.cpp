// Release records: reading, version parsing and comparison with the running application.

#include "app/services/update_check/app_release.h"

#include <gtest/gtest.h>

#include "app/platform/http/format_exception.h"
#include "velvarine/build_config.h"

namespace vv {
namespace {

TEST(AppReleaseTest, LabelEqualityAndHash) {
  const AppRelease release{"1.4.0", 27, "https://velvarine.example/download"};
  EXPECT_EQ(release.label(), "1.4.0 (27)");
  EXPECT_EQ(release, (AppRelease{"1.4.0", 27, "https://velvarine.example/download"}));
  EXPECT_NE(release, (AppRelease{"1.4.0", 28, "https://velvarine.example/download"}));
  EXPECT_NE(release, (AppRelease{"1.4.0", 27, "https://elsewhere.example"}));
  // Equal records must have equal hashes, or a hashed container would miss them. Nothing is
  // claimed about the hashes of different records.
  EXPECT_EQ(std::hash<AppRelease>()(release),
            std::hash<AppRelease>()(AppRelease{"1.4.0", 27, "https://velvarine.example/download"}));
}

TEST(AppReleaseTest, FromJsonReadsTheRecord) {
  const auto release = AppRelease::fromJson(nlohmann::json::parse(
      R"({"version":"1.4.0","build":27,"downloadPage":"https://dl.example/1.4","notes":"x"})"));
  EXPECT_EQ(release, (AppRelease{"1.4.0", 27, "https://dl.example/1.4"}));
  // A missing page, or one that is not a string, does not reject the record; the web site address
  // takes its place. Version and build get no such fallback.
  for (const char* text : {R"({"version":"1.4.0","build":27})",
                           R"({"version":"1.4.0","build":27,"downloadPage":42})"}) {
    EXPECT_EQ(AppRelease::fromJson(nlohmann::json::parse(text)).downloadPage, VELVARINE_WEB_SITE);
  }
}

TEST(AppReleaseTest, FromJsonRejectsMalformedRecords) {
  // The records break the rules one by one: three version parts, none negative, a string version,
  // an integer build, both keys present, an object at the top. 27.0 is refused although its value
  // is whole, because the JSON parser stores it as a floating-point number.
  for (const char* text : {
           R"({"version":"1.4","build":27})",
           R"({"version":"1.4.0.1","build":27})",
           R"({"version":"1.-1.0","build":27})",
           R"({"version":"1.4.0","build":"27"})",
           R"({"version":"1.4.0","build":27.0})",
           R"({"version":140,"build":27})",
           R"({"build":27})",
           R"({"version":"1.4.0"})",
           R"(["1.4.0",27])",
       }) {
    try {
      AppRelease::fromJson(nlohmann::json::parse(text));
      // Reached only when fromJson returns normally. An exception of another type is not caught
      // here and fails the test too.
      ADD_FAILURE() << "accepted " << text;
    } catch (const FormatException& e) {
      EXPECT_STREQ(e.what(), "Invalid latest-release payload.") << text;
    }
  }
}

TEST(AppReleaseTest, ParsesThreeNonNegativeParts) {
  using Parts = std::array<int64_t, 3>;
  struct Case {
    const char* text;
    std::optional<Parts> parts;
  };
  // Parsing is all or nothing: one bad part gives nullopt rather than a partial result. A leading
  // plus is accepted, so +1.0.0 reads as 1, 0, 0, while the last part of the final case is too
  // large for int64_t.
  for (const Case c :
       {Case{"1.4.0", Parts{1, 4, 0}}, Case{"10.20.300", Parts{10, 20, 300}},
        Case{"+1.0.0", Parts{1, 0, 0}}, Case{"1.4", std::nullopt}, Case{"1.4.0.1", std::nullopt},
        Case{"1.-1.0", std::nullopt}, Case{"1..0", std::nullopt}, Case{"1.4.0-beta", std::nullopt},
        Case{"a.b.c", std::nullopt}, Case{"", std::nullopt},
        Case{"1.4.99999999999999999999", std::nullopt}}) {
    EXPECT_EQ(AppRelease::parseVersion(c.text), c.parts) << c.text;
  }
}

TEST(AppReleaseTest, NewerComparesPartsAsNumbersThenTheBuild) {
  struct Case {
    const char* release;
    int64_t releaseBuild;
    const char* running;
    int64_t runningBuild;
    bool newer;
  };
  // The build counts only when all three parts are equal, so 1.3.9 with build 99 loses to 1.4.0
  // with build 27. As numbers 10 is above 9, although 1.10.0 sorts before 1.9.5 as text. The
  // running version 1.4.0-beta does not parse, and then even 1.4.1 is not newer.
  for (const Case c : {
           Case{"1.4.0", 28, "1.4.0", 27, true},
           Case{"1.4.0", 27, "1.4.0", 27, false},
           Case{"1.3.9", 99, "1.4.0", 27, false},
           Case{"1.9.5", 1, "1.10.0", 1, false},
           Case{"1.10.0", 1, "1.9.5", 1, true},
           Case{"2.0.0", 1, "1.99.99", 500, true},
           Case{"1.4.1", 1, "1.4.0", 27, true},
           Case{"1.4.1", 1, "1.4.0-beta", 27, false},
       }) {
    const AppRelease release{c.release, c.releaseBuild, ""};
    EXPECT_EQ(release.isNewerThan(c.running, c.runningBuild), c.newer)
        << release.label() << " vs " << c.running << " (" << c.runningBuild << ")";
  }
}

}  // namespace
}  // namespace vv
