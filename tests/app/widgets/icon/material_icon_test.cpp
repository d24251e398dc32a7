// MaterialIcon drawn for real: size, colour from the style or fixed, the filled variant, and
// mirroring in right-to-left layouts.

#include "app/widgets/icon/material_icon.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>

#include <stdexcept>

#include "app/theme/color/argb.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Summarises a drawing as its number of inked pixels and their mean column, enough to compare
// weight and left-right balance without a reference image.
struct Ink {
  int pixels = 0;
  double centreX = 0;
};

Ink inkOf(const Glib::RefPtr<Gdk::Pixbuf>& image) {
  Ink ink;
  double sumX = 0;
  for (int y = 0; y < image->get_height(); ++y) {
    for (int x = 0; x < image->get_width(); ++x) {
      // Counting only pixels more than half opaque keeps faint anti-aliased edges out of the count
      // and the centre.
      if (alphaOf(test::pixelAt(image, x, y)) > 128) {
        ++ink.pixels;
        sumX += x;
      }
    }
  }
  // A blank image has no mean column, so it reports 0 instead of dividing by zero.
  ink.centreX = ink.pixels ? sumX / ink.pixels : 0;
  return ink;
}

// Mean difference of the alpha channels of `a` and `b` flipped left to right.
double mirroredDifference(const Glib::RefPtr<Gdk::Pixbuf>& a, const Glib::RefPtr<Gdk::Pixbuf>& b) {
  double total = 0;
  const int width = a->get_width();
  for (int y = 0; y < a->get_height(); ++y) {
    for (int x = 0; x < width; ++x) {
      // Column x of `a` is paired with column width - 1 - x of `b`, so 0 meets 47 at width 48. The
      // loops use the size of `a`, so both images must have the same size.
      total +=
          std::abs(alphaOf(test::pixelAt(a, x, y)) - alphaOf(test::pixelAt(b, width - 1 - x, y)));
    }
  }
  return total / (width * a->get_height());
}

Glib::RefPtr<Gdk::Pixbuf> draw(MaterialIcon& icon, Gtk::TextDirection direction) {
  icon.set_direction(direction);
  return test::snapshot(icon);
}

class MaterialIconTest : public testing::Test {
 protected:
  void SetUp() override { VV_REQUIRE_DISPLAY(); }
};

TEST_F(MaterialIconTest, UnknownNamesAreAProgrammingError) {
  EXPECT_THROW(MaterialIcon("no_such_icon"), std::invalid_argument);
  MaterialIcon icon("home");
  EXPECT_THROW(icon.setIcon("no_such_icon"), std::invalid_argument);
  // The rejected name must leave the earlier icon in place, so the code point is still that of
  // "home".
  EXPECT_EQ(icon.codePoint(), U'\uE9B2');
}

TEST_F(MaterialIconTest, RequestsItsSizeSquare) {
  MaterialIcon icon("menu", 18);
  icon.show();  // hidden widgets request nothing
  int minimum = 0;
  int natural = 0;
  icon.get_preferred_width(minimum, natural);
  EXPECT_EQ(natural, 18);
  icon.setIconSize(48);
  icon.get_preferred_height(minimum, natural);
  EXPECT_EQ(minimum, 48);
  EXPECT_EQ(natural, 48);
}

TEST_F(MaterialIconTest, DrawsInTheFixedColourOrTheStyleColour) {
  MaterialIcon icon("menu", 48);
  icon.setColor(0xFF2060A0);
  const auto fixed = test::snapshot(icon);
  const Ink ink = inkOf(fixed);
  ASSERT_GT(ink.pixels, 50) << "nothing was drawn";
  // The bars of the menu glyph are solid: their centre carries the colour exactly.
  bool foundSolid = false;
  // Column 24 runs down the middle of the 48 pixel image and crosses the bars, so one exact match
  // is enough.
  for (int y = 0; y < 48 && !foundSolid; ++y) {
    foundSolid = test::pixelAt(fixed, 24, y) == 0xFF2060A0;
  }
  EXPECT_TRUE(foundSolid);

  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(".material-icon { color: #c02040; }");
  icon.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_USER);
  // Clearing the fixed colour hands the choice back to the style, where the provider added above
  // sets #c02040.
  icon.setColor(std::nullopt);
  EXPECT_EQ(icon.effectiveColor(), 0xFFC02040u);
}

TEST_F(MaterialIconTest, FilledVariantHasMoreInk) {
  MaterialIcon icon("home", 48);
  icon.setColor(0xFF000000);
  const Ink outlined = inkOf(test::snapshot(icon));
  icon.setFilled(true);
  const Ink filled = inkOf(test::snapshot(icon));
  ASSERT_GT(outlined.pixels, 0);
  // Both drawings have the same size and an opaque colour, so the count depends on the shape
  // alone; 400 outlined pixels would require more than 600 filled ones.
  EXPECT_GT(filled.pixels, outlined.pixels * 3 / 2);
}

TEST_F(MaterialIconTest, MirrorsOnlyWhenAskedAndRightToLeft) {
  MaterialIcon icon("arrow_back", 48);
  icon.setColor(0xFF000000);
  const auto ltr = draw(icon, Gtk::TEXT_DIR_LTR);
  const auto rtlPlain = draw(icon, Gtk::TEXT_DIR_RTL);
  // This has to be checked before the next drawing, while the latest one is still the plain
  // right-to-left one.
  EXPECT_FALSE(icon.drawnMirrored());
  icon.setMirroredInRtl(true);
  const auto rtlMirrored = draw(icon, Gtk::TEXT_DIR_RTL);
  EXPECT_TRUE(icon.drawnMirrored());
  // The mirroring flag is still on here, which shows that the flag alone does not flip the icon.
  const auto ltrWithMirroring = draw(icon, Gtk::TEXT_DIR_LTR);

  // The arrow points left: its head puts the ink's centre left of the middle.
  EXPECT_LT(inkOf(ltr).centreX, 23.5);
  EXPECT_LT(inkOf(rtlPlain).centreX, 23.5);
  EXPECT_GT(inkOf(rtlMirrored).centreX, 24.5);
  EXPECT_LT(inkOf(ltrWithMirroring).centreX, 23.5);
  // And the mirrored drawing is the plain one flipped (up to anti-aliasing).
  EXPECT_LT(mirroredDifference(ltr, rtlMirrored), 2.0);
  // The control for the check above: two unflipped drawings must differ clearly under the same
  // measure, or a small difference would prove nothing.
  EXPECT_GT(mirroredDifference(ltr, rtlPlain), 10.0);
}

TEST_F(MaterialIconTest, TakesTheColourOfItsButtonContent) {
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(".host { color: #11aa33; } .host .material-icon { color: inherit; }");
  Gtk::Box host;
  host.get_style_context()->add_class("host");
  host.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_USER);
  MaterialIcon icon("search");
  // A provider added to one widget's style context does not reach its children, so the icon needs
  // it too for its `inherit` rule to apply. The colour itself then comes from the parent box.
  icon.get_style_context()->add_provider(provider, GTK_STYLE_PROVIDER_PRIORITY_USER);
  host.add(icon);
  EXPECT_EQ(icon.effectiveColor(), 0xFF11AA33u);
}

}  // namespace
}  // namespace vv
