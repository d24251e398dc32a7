// The generated style sheet as text: every colour it names is defined, every documented class is
// styled, and the type scale classes carry the type scale's sizes.

#include "app/theme/css/theme_css.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "app/theme/css/css_classes.h"

namespace vv {
namespace {

// Collects the names the sheet defines, and fails the calling test when a name is defined twice.
std::set<std::string> definedColors(const std::string& css) {
  std::set<std::string> names;
  // Named rather than passed as a temporary because the iterator keeps a pointer to the regex. The
  // space after the group makes it match the whole name up to the colour value.
  const std::regex definition(R"(@define-color ([a-z_]+) )");
  for (std::sregex_iterator it(css.begin(), css.end(), definition), end; it != end; ++it) {
    // insert() returns false in second when the name is already in the set.
    EXPECT_TRUE(names.insert((*it)[1]).second) << "defined twice: " << (*it)[1];
  }
  return names;
}

// The parameter is the brightness, so the tests below run against both the light and the dark
// sheet.
class ThemeCssTest : public testing::TestWithParam<Brightness> {};

TEST_P(ThemeCssTest, EveryRoleIsDefinedWithItsSchemeColour) {
  const AppTheme theme = buildAppTheme(GetParam());
  const std::string css = themeCss(theme);
  for (ColorRole role : kAllColorRoles) {
    // The expected line is built from the same theme object that produced the sheet, and its
    // closing semicolon makes sure the whole colour value is compared.
    const std::string line =
        "@define-color " + cssColorName(role) + " " + cssColor(theme.colorScheme.get(role)) + ";";
    EXPECT_NE(css.find(line), std::string::npos) << line;
  }
  // The hint colour comes from the input decoration and not from a colour role, so the loop above
  // does not reach it.
  EXPECT_NE(css.find("@define-color hint_text " + cssColor(theme.inputDecoration.hintColor)),
            std::string::npos);
}

TEST_P(ThemeCssTest, EveryReferencedColourIsDefined) {
  const std::string css = themeCss(buildAppTheme(GetParam()));
  const std::set<std::string> defined = definedColors(css);
  // This also matches definitions: in "@define-color" the match stops at the hyphen and captures
  // "define", which the loop skips.
  const std::regex reference(R"(@([a-z_]+))");
  int references = 0;
  for (std::sregex_iterator it(css.begin(), css.end(), reference), end; it != end; ++it) {
    const std::string name = (*it)[1];
    if (name == "define") continue;
    ++references;
    EXPECT_TRUE(defined.count(name)) << "@" << name << " is used but not defined";
  }
  // Guards the loop itself: if the pattern stopped matching, no name would be checked and the test
  // would pass without testing anything.
  EXPECT_GT(references, 100);
}

INSTANTIATE_TEST_SUITE_P(Brightnesses, ThemeCssTest,
                         testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) {
                           // Gives the test names a readable ending, dark or light, instead of an
                           // index.
                           return info.param == Brightness::dark ? "dark" : "light";
                         });

TEST(ThemeCssNamesTest, RoleNamesBecomeSnakeCase) {
  // A capital becomes an underscore and its small letter, so onPrimaryFixedVariant turns into
  // on_primary_fixed_variant. Style rules refer to colours by these names.
  EXPECT_EQ(cssColorName(ColorRole::primary), "primary");
  EXPECT_EQ(cssColorName(ColorRole::surfaceContainerHighest), "surface_container_highest");
  EXPECT_EQ(cssColorName(ColorRole::onPrimaryFixedVariant), "on_primary_fixed_variant");
}

TEST(ThemeCssClassesTest, EveryDocumentedClassIsStyled) {
  const std::string css = themeCss(buildAppTheme(Brightness::light));
  // The list is written out by hand, so a new class constant is not checked until it is added
  // here.
  for (const char* cssClass : {css::kPage,
                               css::kSurfaceContainerLowest,
                               css::kSurfaceContainerLow,
                               css::kSurfaceContainer,
                               css::kSurfaceContainerHigh,
                               css::kSurfaceContainerHighest,
                               css::kInverseSurface,
                               css::kTitleBar,
                               css::kTitle,
                               css::kCard,
                               css::kDivider,
                               css::kDialog,
                               css::kSnackbar,
                               css::kNavigationDrawer,
                               css::kNavigationItem,
                               css::kNavigationRail,
                               css::kRailItem,
                               css::kIndicator,
                               css::kMenuSurface,
                               css::kTooltipBubble,
                               css::kScrim,
                               css::kFilled,
                               css::kTonal,
                               css::kOutlined,
                               css::kText,
                               css::kIcon,
                               css::kCompact,
                               css::kSelected,
                               css::kDanger,
                               css::kSegmented,
                               css::kChip,
                               css::kBadge,
                               css::kSearchField,
                               css::kPrimaryText,
                               css::kVariantText,
                               css::kErrorText,
                               css::kHintText,
                               css::kStrong,
                               css::kMaterialIcon}) {
    // The character after the name must end it. Without that, a longer class name starting with
    // the same text would count as a match, for example one that goes on with a hyphen.
    const std::regex selector("\\." + std::string(cssClass) + "[ ,:.{]");
    EXPECT_TRUE(std::regex_search(css, selector)) << "." << cssClass << " is not styled";
  }
}

TEST(ThemeCssClassesTest, TypeScaleClassesUseTheTypeScale) {
  const std::string css = themeCss(buildAppTheme(Brightness::light));
  for (TextRole role : kAllTextRoles) {
    const TextStyleSpec spec = textStyleSpec(role);
    // This matches the sheet's exact spacing and property order, with size and weight first in the
    // rule. The size is cast to int because to_string() on a floating-point value would write six
    // decimals, such as 14.000000.
    const std::string rule = "." + std::string(textRoleCssClass(role)) +
                             " { font-size: " + std::to_string(static_cast<int>(spec.fontSize)) +
                             "px; font-weight: " + std::to_string(spec.fontWeight) + ";";
    EXPECT_NE(css.find(rule), std::string::npos) << rule;
  }
}

}  // namespace
}  // namespace vv
