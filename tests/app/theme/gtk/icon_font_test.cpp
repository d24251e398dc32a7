// The icon font as the program finds and registers it, and every named icon present in it.

#include "app/theme/gtk/icon_font.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <filesystem>

#include "app/theme/material_icons.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Follows the icon font from finding its file, through registering it under a family name, to
// Pango drawing the icon table's code points with it. The fixture makes the tests need a display.
// The glyph test calls ensureIconFontRegistered() itself, so it does not depend on an earlier test
// having registered the font.
class IconFontTest : public testing::Test {
 protected:
  void SetUp() override { VV_REQUIRE_DISPLAY(); }
};

TEST_F(IconFontTest, TheStagedFontIsFoundAndRegistersOnce) {
  const std::optional<std::string> file = findIconFontFile();
  ASSERT_TRUE(file.has_value()) << "the build stages the font in share/velvarine/fonts";
  EXPECT_EQ(std::filesystem::path(*file).filename(), kIconFontFileName);

  const std::optional<std::string> family = registerIconFont(*file);
  ASSERT_TRUE(family.has_value());
  EXPECT_NE(family->find("Material Symbols Outlined"), std::string::npos) << *family;
  // Registering the same file again has to give back the same family, neither a failure nor a
  // second name.
  EXPECT_EQ(registerIconFont(*file), family);
  EXPECT_EQ(iconFontFamily(), *family);
  EXPECT_TRUE(ensureIconFontRegistered());
}

TEST_F(IconFontTest, AFileThatIsNotAFontIsRefused) {
  const char* sourceDir = std::getenv("VELVARINE_SOURCE_DIR");
  ASSERT_NE(sourceDir, nullptr);
  // A file of plain text and a path that does not exist both have to end in nullopt.
  EXPECT_EQ(registerIconFont(std::string(sourceDir) + "/tools/fonts/icons.txt"), std::nullopt);
  EXPECT_EQ(registerIconFont(std::string(sourceDir) + "/no/such/font.ttf"), std::nullopt);
}

// Pango finds every named glyph in the registered font, in the plain and the filled variant.
TEST_F(IconFontTest, EveryNamedIconIsInTheFont) {
  ASSERT_TRUE(ensureIconFontRegistered());
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  for (const char* variations : {"FILL=0", "FILL=1"}) {
    for (const NamedIcon& icon : materialIcons()) {
      PangoLayout* layout = pango_layout_new(context);
      // A one-character string; Glib::ustring stores it as UTF-8, which is what Pango expects, and
      // the -1 below makes Pango read up to the terminating zero.
      const Glib::ustring text(1, static_cast<gunichar>(icon.codePoint));
      pango_layout_set_text(layout, text.c_str(), -1);
      PangoFontDescription* description = pango_font_description_new();
      pango_font_description_set_family(description, iconFontFamily().c_str());
      pango_font_description_set_absolute_size(description, 24 * PANGO_SCALE);
      pango_font_description_set_variations(description, variations);
      pango_layout_set_font_description(layout, description);
      // This count alone is not enough: Pango may take the glyph from another installed font, so
      // the font actually used is checked below.
      EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0) << icon.name;

      // The layout holds a single character, so the first run is the one that carries the icon.
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(pango_layout_get_iter(layout));
      ASSERT_NE(run, nullptr) << icon.name;
      PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
      EXPECT_STREQ(pango_font_description_get_family(used), iconFontFamily().c_str()) << icon.name;
      pango_font_description_free(used);
      pango_font_description_free(description);
      g_object_unref(layout);
    }
  }
  g_object_unref(context);
}

}  // namespace
}  // namespace vv
