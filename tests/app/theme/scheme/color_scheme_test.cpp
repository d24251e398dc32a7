// Every role of the seed's tonal-spot scheme, both brightnesses, against the reference colours
// that the published Material colour utilities produce.

#include "app/theme/scheme/color_scheme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace vv {
namespace {

// Derives colour schemes from one seed and compares them with a JSON file that holds one object
// per brightness, keyed by role name. The names returned by colorRoleName() link the file to the
// enum, so they must match its keys. The remaining tests need no file: they check how roles relate
// across brightnesses and seeds.
constexpr Argb kSeed = 0xFFC9A84C;

// Without the environment variable the path is taken from the working directory. A missing file is
// recorded as a failure and yields a null JSON value, for which contains() is false, so the
// calling test stops at its first assertion.
nlohmann::json loadReference() {
  const char* sourceDir = std::getenv("VELVARINE_SOURCE_DIR");
  const std::string path = std::string(sourceDir ? sourceDir : ".") +
                           "/tests/app/theme/scheme/fixtures/seed-scheme-c9a84c.json";
  std::ifstream in(path);
  if (!in) {
    ADD_FAILURE() << "reference scheme not found at " << path;
    return {};
  }
  return nlohmann::json::parse(in);
}

// Gives nullopt for an unknown name, so a key in the file without a matching role fails the test
// instead of being passed over.
std::optional<ColorRole> roleNamed(const std::string& name) {
  for (ColorRole role : kAllColorRoles) {
    if (colorRoleName(role) == name) return role;
  }
  return std::nullopt;
}

class SeedSchemeTest : public testing::TestWithParam<Brightness> {};

TEST_P(SeedSchemeTest, EveryReferenceRoleMatchesExactly) {
  const nlohmann::json reference = loadReference();
  const char* key = GetParam() == Brightness::dark ? "dark" : "light";
  ASSERT_TRUE(reference.contains(key));
  const ColorScheme scheme = ColorScheme::fromSeed(kSeed, GetParam());
  EXPECT_EQ(scheme.brightness, GetParam());

  int compared = 0;
  for (const auto& [name, value] : reference[key].items()) {
    const std::optional<ColorRole> role = roleNamed(name);
    ASSERT_TRUE(role.has_value()) << "no colour role named " << name;
    EXPECT_EQ(hexRgb(scheme.get(*role)), value.get<std::string>()) << key << " " << name;
    EXPECT_EQ(alphaOf(scheme.get(*role)), 255) << name;
    ++compared;
  }
  // The loop covers only what the file holds, so an empty object would pass unnoticed without this
  // lower bound.
  EXPECT_GT(compared, 30);
}

INSTANTIATE_TEST_SUITE_P(Brightnesses, SeedSchemeTest,
                         testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) {
                           return info.param == Brightness::dark ? "dark" : "light";
                         });

TEST(ColorSchemeTest, FixedRolesAreTheSameInLightAndDark) {
  const ColorScheme light = ColorScheme::fromSeed(kSeed, Brightness::light);
  const ColorScheme dark = ColorScheme::fromSeed(kSeed, Brightness::dark);
  for (ColorRole role :
       {ColorRole::primaryFixed, ColorRole::primaryFixedDim, ColorRole::onPrimaryFixed,
        ColorRole::onPrimaryFixedVariant, ColorRole::secondaryFixed, ColorRole::tertiaryFixedDim}) {
    EXPECT_EQ(light.get(role), dark.get(role)) << colorRoleName(role);
  }
  // Fixed tones are the light container tones: primaryFixed is light's primaryContainer.
  EXPECT_EQ(light.primaryFixed, light.primaryContainer);
  EXPECT_EQ(light.onPrimaryFixedVariant, light.onPrimaryContainer);
}

// The inner loop starts at i + 1, so each pair is compared once and no role with itself. Lookup by
// name returns the first match, so a duplicate would hide the later role.
TEST(ColorSchemeTest, EveryRoleHasADistinctName) {
  for (size_t i = 0; i < kAllColorRoles.size(); ++i) {
    EXPECT_FALSE(colorRoleName(kAllColorRoles[i]).empty());
    for (size_t j = i + 1; j < kAllColorRoles.size(); ++j) {
      EXPECT_NE(colorRoleName(kAllColorRoles[i]), colorRoleName(kAllColorRoles[j]));
    }
  }
}

TEST(ColorSchemeTest, AnotherSeedChangesTheAccentsButKeepsTheErrorPalette) {
  const ColorScheme gold = ColorScheme::fromSeed(kSeed, Brightness::light);
  // Both schemes are light, so differences can come only from the seed. The error colours have to
  // stay equal because they do not depend on it.
  const ColorScheme blue = ColorScheme::fromSeed(0xFF3355CC, Brightness::light);
  EXPECT_NE(gold.primary, blue.primary);
  EXPECT_NE(gold.inversePrimary, blue.inversePrimary);
  EXPECT_NE(gold.surface, blue.surface);
  EXPECT_EQ(gold.error, blue.error);
  EXPECT_EQ(gold.errorContainer, blue.errorContainer);
}

}  // namespace
}  // namespace vv
