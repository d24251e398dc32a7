// The generated style sheet on real widgets: scheme colours arrive where the classes say, a
// brightness switch restyles everything, and removing the provider removes the look.

#include "app/theme/gtk/theme_css_provider.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/theme/color/argb.h"
#include "app/theme/css/css_classes.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Shows widgets under the generated style sheet and compares the colours GTK reports with those of
// the scheme. Two readers fetch a widget's background or text colour, and the conversion here
// packs GTK's 0 to 1 channels into ARGB so that they can be compared exactly; 0.5 becomes 128, for
// example. The provider is never handed a widget, yet it restyles those on show for as long as it
// exists. Colours fade from old to new, so the tests poll the main loop until the expected value
// appears.
Argb toArgb(const Gdk::RGBA& rgba) {
  auto channel = [](double value) { return static_cast<int>(std::lround(value * 255.0)); };
  return (static_cast<Argb>(channel(rgba.get_alpha())) << 24) |
         (argbFromRgb(channel(rgba.get_red()), channel(rgba.get_green()),
                      channel(rgba.get_blue())) &
          0x00FFFFFFu);
}

// Reads the background for the widget's current state, since a state can have its own colour. GTK
// allocates the GdkRGBA it hands out; Gdk::RGBA takes a copy here, so the original is freed once
// the result is computed.
Argb backgroundOf(Gtk::Widget& widget) {
  GdkRGBA* color = nullptr;
  auto context = widget.get_style_context();
  gtk_style_context_get(context->gobj(), static_cast<GtkStateFlags>(context->get_state()),
                        "background-color", &color, nullptr);
  const Argb result = toArgb(Gdk::RGBA(color, true));
  gdk_rgba_free(color);
  return result;
}

Argb foregroundOf(Gtk::Widget& widget) {
  auto context = widget.get_style_context();
  return toArgb(context->get_color(context->get_state()));
}

// A window with the widgets whose colours the tests read.
struct Sample {
  // Declared first and therefore destroyed last, after the box and the widgets inside it.
  Gtk::Window window;
  Gtk::Box box{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box titleBar;
  Gtk::Label label{"Text"};
  Gtk::Button filled{"Filled"};
  Gtk::Button tonal{"Tonal"};
  Gtk::Label tooltipBubble{"Tip"};

  // The window and the plain label get no class, so they show what the style sheet gives ordinary
  // widgets. Showing the window matters, because the tests read the styles of widgets on screen.
  Sample() {
    titleBar.get_style_context()->add_class(css::kTitleBar);
    filled.get_style_context()->add_class(css::kFilled);
    tonal.get_style_context()->add_class(css::kTonal);
    tooltipBubble.get_style_context()->add_class(css::kTooltipBubble);
    box.add(titleBar);
    box.add(label);
    box.add(filled);
    box.add(tonal);
    box.add(tooltipBubble);
    window.add(box);
    window.show_all();
    test::drain();
  }
};

class ThemeCssProviderTest : public testing::TestWithParam<Brightness> {
 protected:
  void SetUp() override { VV_REQUIRE_DISPLAY(); }
};

TEST_P(ThemeCssProviderTest, WidgetsTakeTheSchemeColours) {
  ThemeCssProvider provider;
  provider.setBrightness(GetParam());
  ASSERT_TRUE(provider.hasTheme());
  // GTK skips CSS it cannot parse and carries on, so a broken rule would otherwise show up only as
  // a missing style.
  EXPECT_EQ(provider.parseErrorCount(), 0);
  const ColorScheme& scheme = provider.theme().colorScheme;
  EXPECT_EQ(scheme, ColorScheme::fromSeed(kAppSeedColor, GetParam()));

  Sample sample;
  // One row per colour to check. The function pointer lets background and text checks share a
  // table, and the widget is held by reference, so the rows must not outlive the sample.
  struct Expectation {
    const char* what;
    Gtk::Widget& widget;
    Argb (*read)(Gtk::Widget&);
    Argb expected;
  };
  for (const Expectation& e : {
           Expectation{"window", sample.window, backgroundOf, scheme.surface},
           Expectation{"label", sample.label, foregroundOf, scheme.onSurface},
           Expectation{"title bar", sample.titleBar, backgroundOf, scheme.inversePrimary},
           Expectation{"filled button", sample.filled, backgroundOf, scheme.primary},
           Expectation{"filled text", sample.filled, foregroundOf, scheme.onPrimary},
           Expectation{"tonal button", sample.tonal, backgroundOf, scheme.secondaryContainer},
           Expectation{"tonal text", sample.tonal, foregroundOf, scheme.onSecondaryContainer},
           Expectation{"tooltip", sample.tooltipBubble, backgroundOf, scheme.inverseSurface},
           Expectation{"tooltip text", sample.tooltipBubble, foregroundOf, scheme.inverseOnSurface},
       }) {
    // Colours crossfade on mapped widgets; wait until the transition has settled.
    EXPECT_TRUE(test::runUntil([&] { return e.read(e.widget) == e.expected; }))
        << e.what << ": " << hexRgb(e.read(e.widget)) << " instead of " << hexRgb(e.expected);
  }
}

TEST_P(ThemeCssProviderTest, SwitchingBrightnessRestylesAndNotifiesOnce) {
  ThemeCssProvider provider;
  provider.setBrightness(GetParam());
  Sample sample;
  int notifications = 0;
  Brightness notified = GetParam();
  provider.signalThemeChanged().connect([&](const AppTheme& theme) {
    ++notifications;
    notified = theme.brightness;
  });

  // The handler was connected after the first setBrightness(), so the count starts at zero, and
  // setting the same brightness again must leave it there.
  provider.setBrightness(GetParam());
  EXPECT_EQ(notifications, 0);

  const Brightness other = oppositeBrightness(GetParam());
  provider.setBrightness(other);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(notified, other);
  const ColorScheme& scheme = provider.theme().colorScheme;
  // The sample was built under the old brightness, so these waits show that existing widgets are
  // restyled without being created again.
  EXPECT_TRUE(test::runUntil([&] { return backgroundOf(sample.window) == scheme.surface; }));
  EXPECT_TRUE(test::runUntil([&] { return backgroundOf(sample.filled) == scheme.primary; }));
}

// Runs each test for both values. The lambda supplies the end of the test name, light or dark,
// which has to be unique and may contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Brightnesses, ThemeCssProviderTest,
                         testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) {
                           return info.param == Brightness::dark ? "dark" : "light";
                         });

TEST(ThemeCssProviderLifetimeTest, RemovingTheProviderRemovesTheLook) {
  VV_REQUIRE_DISPLAY();
  Sample sample;
  // Taken before any provider exists in this test, as the unthemed colour to compare with.
  const Argb before = backgroundOf(sample.filled);
  auto provider = std::make_unique<ThemeCssProvider>();
  provider->setBrightness(Brightness::dark);
  const Argb themed = provider->theme().colorScheme.primary;
  // If the unthemed button already had this colour, the wait below would succeed without the
  // provider having done anything.
  ASSERT_NE(before, themed);
  ASSERT_TRUE(test::runUntil([&] { return backgroundOf(sample.filled) == themed; }));
  // Destroys the provider while the window stays open, so the button has to lose the themed colour
  // by itself.
  provider.reset();
  EXPECT_TRUE(test::runUntil([&] { return backgroundOf(sample.filled) != themed; }));
}

}  // namespace
}  // namespace vv
