// A subtree shown in the other theme than its window, read through the widgets' style contexts:
// the subtree's widgets, also those added later, see the other theme's colours; the rest of the
// window, and a widget taken out of the subtree, see the window's.

#include "app/theme/gtk/subtree_theme.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "app/theme/gtk/theme_css_provider.h"
#include "app/widgets/download_status/theme_color.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

TEST(SubtreeThemeTest, TheSubtreeAndWhatJoinsItLaterSeeTheOtherTheme) {
  VV_REQUIRE_DISPLAY();
  ThemeCssProvider screenTheme;
  screenTheme.setBrightness(Brightness::light);
  const ColorScheme light = buildAppTheme(Brightness::light).colorScheme;
  const ColorScheme dark = buildAppTheme(Brightness::dark).colorScheme;

  Gtk::Window window;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  Gtk::Box subtree(Gtk::ORIENTATION_VERTICAL);
  Gtk::Box inner;
  Gtk::Label inside("Inside");
  Gtk::Label outside("Outside");
  Gtk::Label later("Added later");
  Gtk::Entry laterEntry;
  inner.pack_start(inside);
  subtree.pack_start(inner);
  column.pack_start(subtree);
  column.pack_start(outside);
  window.add(column);

  applySubtreeTheme(subtree, buildAppTheme(Brightness::dark));
  inner.pack_start(later);  // a box packs without the container's `add`
  subtree.add(laterEntry);
  window.show_all();
  test::showAndWait(window);

  struct Case {
    const char* what;
    Gtk::Widget* widget;
    const ColorScheme* scheme;
  } cases[] = {
      {"the root", &subtree, &dark},
      {"a grandchild", &inside, &dark},
      {"a label packed later", &later, &dark},
      {"an entry added later", &laterEntry, &dark},
      {"outside the subtree", &outside, &light},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(styleColor(*c.widget, "surface"), c.scheme->surface);
    EXPECT_EQ(styleColor(*c.widget, "on_surface_variant"), c.scheme->onSurfaceVariant);
  }

  // Moved out of the subtree, a widget takes the window's theme again.
  inner.remove(later);
  column.pack_start(later);
  test::drain();
  EXPECT_EQ(styleColor(later, "surface"), light.surface);
  EXPECT_EQ(styleColor(inside, "surface"), dark.surface);
}

}  // namespace
}  // namespace vv
