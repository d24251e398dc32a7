// The zoom popover driven through real input under X: typing a percentage, the slider's taps,
// drags and keys, the fit buttons, a target that is not ready, the layout, and the popover itself
// opening above its anchor in the other brightness and closing on a second Escape.

#include "app/widgets/zoom_popover/zoom_popover_body.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/navigation/fake_pdf_viewer.h"
#include "app/navigation/zoom.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/download_status/theme_color.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

namespace x = test::x;

// A zoom target whose values the test sets; zoom requests land at once.
class FakeZoomTarget : public ZoomTarget {
 public:
  bool ready = true;
  double zoomValue = 1.0;
  double minValue = 0.25;
  double maxValue = 8.0;  // a PDF viewer's maximum
  std::vector<std::pair<std::string, std::string>> fitList = {{"Width", "Fit the width"},
                                                              {"Page", "Fit the page"}};
  std::vector<double> zoomRequests;
  mutable std::vector<size_t> appliedFits;

  bool isReady() const override { return ready; }
  double zoom() const override { return zoomValue; }
  double minZoom() const override { return minValue; }
  double maxZoom() const override { return maxValue; }
  std::vector<ZoomFit> fits() const override {
    std::vector<ZoomFit> result;
    for (size_t i = 0; i < fitList.size(); ++i) {
      result.push_back({fitList[i].first, fitList[i].second, 1.0 + i, [this, i] {
                          appliedFits.push_back(i);
                          return readyUnit();
                        }});
    }
    return result;
  }
  Future<Unit> setZoom(double zoom) override {
    zoomRequests.push_back(zoom);
    change([&] { zoomValue = zoom; });
    return readyUnit();
  }
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return changed_.connect(listener);
  }

  template <class Fn>
  void change(Fn fn) {
    fn();
    changed_.emit();
  }

  int percent() const { return zoomPercent(zoomValue); }

 private:
  sigc::signal<void()> changed_;
};

// The window's theme and a scheduler that never fires (tooltips stay away).
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    screenTheme_ = std::make_unique<ThemeCssProvider>();
    screenTheme_->setBrightness(Brightness::light);
  }
  void TearDown() override {
    window_.reset();
    screenTheme_.reset();
    Scheduler::setInstance(nullptr);
  }

  ManualScheduler scheduler_;
  std::unique_ptr<ThemeCssProvider> screenTheme_;
  FakeZoomTarget target_;
  std::unique_ptr<Gtk::Window> window_;
};

class ZoomPopoverBodyTest : public ViewTest {
 protected:
  // The body alone at the top left of a window (no popover around it).
  ZoomPopoverBody& show() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 400);
    body_ = Gtk::make_managed<ZoomPopoverBody>(target_);
    body_->set_valign(Gtk::ALIGN_CENTER);  // room above and below for the pointer
    window_->add(*body_);
    window_->show_all();
    test::showAndWait(*window_);
    return *body_;
  }

  // Replaces the field's text by typing, as after Tab into it.
  void typeInField(const std::string& text) {
    body_->field().grab_focus();
    x::key(GDK_KEY_a, {GDK_KEY_Control_L});
    x::type(text);
    test::drain();
  }

  // Presses at the first point of the slider area (its coordinates, also outside it), moves
  // through the others in steps of at most 10 px, and lets go at the last.
  void pointerPath(std::vector<x::ScreenPoint> points) {
    int left = 0, top = 0;
    body_->sliderArea().translate_coordinates(*window_, 0, 0, left, top);
    const auto onScreen = [&](double x, double y) {
      return x::onScreen(*window_, left + x, top + y);
    };
    x::moveTo(onScreen(points[0].x, points[0].y));
    x::buttonDown();
    for (size_t i = 1; i < points.size(); ++i) {
      const x::ScreenPoint from = points[i - 1], to = points[i];
      const int steps = std::max(
          1, static_cast<int>(
                 std::ceil(std::max(std::abs(to.x - from.x), std::abs(to.y - from.y)) / 10)));
      for (int s = 1; s <= steps; ++s) {
        const double t = static_cast<double>(s) / steps;
        x::moveTo(onScreen(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
      }
    }
    x::buttonUp();
    test::drain();
  }

  // The percent the slider's snapping gives for slider value `value` in steps of `step` %.
  int snappedPercent(double value, double step) const {
    const double zoom = sliderValueToZoom(value, target_.minValue, target_.maxValue);
    return zoomPercent(snapZoom(step, zoom, target_.minValue, target_.maxValue));
  }

  ZoomPopoverBody* body_ = nullptr;
};

TEST_F(ZoomPopoverBodyTest, TypedPercentAppliesOnEnterWithinTheLimits) {
  auto& body = show();
  EXPECT_EQ(body.field().get_text(), "100");
  struct Case {
    const char* typed;
    int percent;
  } cases[] = {
      {"9999", 800},   // the maximum
      {"1", 25},       // the minimum
      {"1a5-0", 150},  // only digits reach the field
      {"00755", 75},   // at most four of them
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    typeInField(c.typed);
    test::sendKey(*window_, GDK_KEY_Return);
    EXPECT_EQ(target_.percent(), c.percent);
    EXPECT_EQ(body.field().get_text(), std::to_string(c.percent));
  }
}

TEST_F(ZoomPopoverBodyTest, LeavingTheFieldAppliesIt) {
  auto& body = show();
  typeInField("150");
  EXPECT_TRUE(target_.zoomRequests.empty());
  test::sendKey(*window_, GDK_KEY_Tab);
  EXPECT_TRUE(body.slider().has_focus());
  EXPECT_EQ(target_.percent(), 150);
}

// A tap jumps to the place; a drag follows the pointer in 5 % steps on the slider, and far above or
// below it a quarter as fast in 1 % steps. A drag starts where the pointer has moved sideways past
// the drag threshold (10 px here).
TEST_F(ZoomPopoverBodyTest, TapsAndDragsOnTheSlider) {
  target_.minValue = 0.5;
  auto& body = show();
  const double track = kZoomSliderTrackWidth;
  const auto at = [](double x) { return ZoomPopoverModel::_sliderValueAt(x); };
  struct Case {
    const char* what;
    std::vector<x::ScreenPoint> path;
    int percent;
  } cases[] = {
      {"tap", {{174, 24}}, snappedPercent(at(174), 5)},
      {"drag on the slider", {{60, 24}, {70, 24}, {150, 24}}, snappedPercent(at(150), 5)},
      {"drag 60 px below it",
       {{60, 24}, {60, 108}, {70, 108}, {150, 108}},
       snappedPercent(at(70) + 80 / track / 4, 1)},
      {"drag leftwards 60 px above it",
       {{200, 24}, {200, -60}, {190, -60}, {110, -60}},
       snappedPercent(at(190) - 80 / track / 4, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    target_.change([&] { target_.zoomValue = 1.0; });
    pointerPath(c.path);
    EXPECT_EQ(target_.percent(), c.percent);
    EXPECT_NEAR(body.slider().get_value(),
                zoomToSliderValue(target_.zoomValue, target_.minValue, target_.maxValue), 1e-9);
  }
}

TEST_F(ZoomPopoverBodyTest, SliderKeysStepTheZoom) {
  auto& body = show();
  body.slider().grab_focus();
  struct Case {
    guint key;
    GdkModifierType state;
    std::optional<int> percent;
  } cases[] = {
      {GDK_KEY_Right, GdkModifierType(0), 105},
      {GDK_KEY_Right, GDK_MOD1_MASK, 104},
      {GDK_KEY_Up, GdkModifierType(0), 105},
      {GDK_KEY_Left, GdkModifierType(0), 100},
      {GDK_KEY_Down, GDK_MOD1_MASK, 102},
      {GDK_KEY_End, GdkModifierType(0), std::nullopt},  // the scale's own keys move nothing
      {GDK_KEY_Page_Up, GdkModifierType(0), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << gdk_keyval_name(c.key) << " state=" << c.state);
    target_.change([&] { target_.zoomValue = 1.03; });
    target_.zoomRequests.clear();
    test::sendKey(*window_, c.key, c.state);
    EXPECT_EQ(target_.percent(), c.percent.value_or(103));
    EXPECT_EQ(target_.zoomRequests.size(), c.percent ? 1u : 0u);
    EXPECT_NEAR(body.slider().get_value(),
                zoomToSliderValue(target_.zoomValue, target_.minValue, target_.maxValue), 1e-9);
    EXPECT_EQ(body.sliderAccessibleValue(), std::to_string(c.percent.value_or(103)) + "%");
    EXPECT_TRUE(body.slider().has_focus());
  }
}

TEST_F(ZoomPopoverBodyTest, FitButtonsFollowTheTargetsFits) {
  auto& body = show();
  std::vector<Gtk::Button*> buttons = body.fitButtons();
  ASSERT_EQ(buttons.size(), 2u);
  for (size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->get_label(), target_.fitList[i].first);
    EXPECT_EQ(body.fitTooltip(i)->message(), target_.fitList[i].second);
  }
  EXPECT_TRUE(body.fitCaption().is_visible());
  EXPECT_EQ(body.fitCaption().get_text(), "Fit");
  test::click(*buttons[1]);
  EXPECT_EQ(target_.appliedFits, std::vector<size_t>{1});

  target_.change([&] { target_.fitList = {{"Height", "Fit the height"}}; });
  test::drain();
  buttons = body.fitButtons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->get_label(), "Height");
  test::click(*buttons[0]);
  EXPECT_EQ(target_.appliedFits, (std::vector<size_t>{1, 0}));

  target_.change([&] { target_.fitList.clear(); });
  test::drain();
  EXPECT_TRUE(body.fitButtons().empty());
  EXPECT_FALSE(body.fitCaption().is_visible());
}

// Padding 12 at the sides and 8 at the bottom; at the top 4 under a 16-px caption line with fits,
// 8 without. The field is 84 wide, 10 px before the 240 x 48 slider area.
TEST_F(ZoomPopoverBodyTest, LayoutWithAndWithoutFits) {
  auto& body = show();
  for (bool withFits : {true, false}) {
    SCOPED_TRACE(withFits ? "with fits" : "without fits");
    if (!withFits) target_.change([&] { target_.fitList.clear(); });
    test::drain();
    const int top = withFits ? 4 + 16 : 8;
    Gtk::Widget& area = body.sliderArea();
    Gtk::Widget& frame = *body.field().get_parent();
    int areaX = 0, areaY = 0, frameX = 0, frameY = 0;
    ASSERT_TRUE(area.translate_coordinates(body, 0, 0, areaX, areaY));
    ASSERT_TRUE(frame.translate_coordinates(body, 0, 0, frameX, frameY));
    EXPECT_EQ(area.get_allocated_width(), 240);
    EXPECT_EQ(area.get_allocated_height(), 48);
    EXPECT_EQ(areaY, top);
    EXPECT_EQ(body.get_allocated_height(), top + 48 + 8);
    EXPECT_EQ(frameX, 12);
    EXPECT_EQ(frame.get_allocated_width(), 84);
    EXPECT_EQ(areaX, 12 + 84 + 10);
    // The field sits on the slider's centre line.
    EXPECT_NEAR(frameY + frame.get_allocated_height() / 2.0, areaY + 24, 1);
    if (withFits) {
      Gtk::Button& last = *body.fitButtons().back();
      int lastX = 0, lastY = 0;
      ASSERT_TRUE(last.translate_coordinates(body, 0, 0, lastX, lastY));
      EXPECT_EQ(body.get_allocated_width(), lastX + last.get_allocated_width() + 12);
    } else {
      EXPECT_EQ(body.get_allocated_width(), areaX + 240 + 12);
    }
  }
}

TEST_F(ZoomPopoverBodyTest, NotReadyShowsNothingAndTakesNoInput) {
  target_.ready = false;
  target_.minValue = target_.maxValue = 1.0;  // what a PDF target reports while not ready
  target_.zoomValue = 1.5;
  auto& body = show();
  EXPECT_EQ(body.field().get_text(), "");
  EXPECT_FALSE(body.field().is_sensitive());
  EXPECT_EQ(body.slider().get_value(), 0);

  pointerPath({{174, 24}});
  pointerPath({{60, 24}, {150, 24}});
  ASSERT_FALSE(body.fitButtons().empty());
  for (Gtk::Button* button : body.fitButtons()) test::click(*button);
  body.slider().grab_focus();
  test::sendKey(*window_, GDK_KEY_Right);
  EXPECT_TRUE(target_.zoomRequests.empty());
  EXPECT_TRUE(target_.appliedFits.empty());
  EXPECT_EQ(body.slider().get_value(), 0);

  target_.change([&] {
    target_.ready = true;
    target_.minValue = 0.5;
    target_.maxValue = 8;
  });
  test::drain();
  EXPECT_EQ(body.field().get_text(), "150");
  EXPECT_TRUE(body.field().is_sensitive());
  EXPECT_NEAR(body.slider().get_value(), zoomToSliderValue(1.5, 0.5, 8), 1e-9);
  EXPECT_EQ(body.sliderAccessibleValue(), "150%");
}

// ---- The popover in a window's root overlay, opened from a button at the bottom.

class ZoomPopoverTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 600);
    overlay_ = Gtk::make_managed<RouteOverlay>();
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    anchor_ = Gtk::make_managed<Gtk::Button>("100 %");
    anchor_->set_halign(Gtk::ALIGN_CENTER);
    page->pack_end(*anchor_, Gtk::PACK_SHRINK);
    overlay_->setPage(*page);
    window_->add(*overlay_);
    test::showAndWait(*window_);
  }

  // Opens the popover and waits until it has grown in.
  ZoomPopoverBody& open() {
    route_ = showZoomPopover(*anchor_, target_);
    EXPECT_NE(route_, nullptr);
    auto* body = test::findIn<ZoomPopoverBody>(*route_->content());
    EXPECT_NE(body, nullptr);
    PdfNavigationPopoverBubble* bubble = pdfNavigationPopoverBubbleOf(*body);
    EXPECT_NE(bubble, nullptr);
    test::runUntil([&] { return !bubble->isAnimating(); }, std::chrono::seconds(5));
    test::drain();
    return *body;
  }

  RouteOverlay* overlay_ = nullptr;
  Gtk::Button* anchor_ = nullptr;
  std::shared_ptr<Route> route_;
};

TEST_F(ZoomPopoverTest, OpensAboveTheAnchorInTheOtherBrightness) {
  for (Brightness window : {Brightness::light, Brightness::dark}) {
    SCOPED_TRACE(isDark(window) ? "dark window" : "light window");
    screenTheme_->setBrightness(window);
    test::drain();
    ZoomPopoverBody& body = open();
    const AppTheme popover = buildAppTheme(oppositeBrightness(window));
    PdfNavigationPopoverBubble& bubble = *pdfNavigationPopoverBubbleOf(body);
    EXPECT_EQ(bubble.effectiveDirection(), PdfNavigationPopoverDirection::top);
    int x = 0, y = 0;
    ASSERT_TRUE(body.translate_coordinates(*anchor_, 0, 0, x, y));
    EXPECT_LE(y + body.get_allocated_height(), 0);

    EXPECT_EQ(bubble.background(), popover.colorScheme.surfaceContainerHigh);
    EXPECT_EQ(bubble.borderColor(),
              withOpacity(isDark(popover.brightness) ? 0xFFFFFFFFu : 0xFF000000u, 0.4));
    EXPECT_EQ(styleColor(body.field(), "on_surface"), popover.colorScheme.onSurface);
    EXPECT_EQ(styleColor(*anchor_, "on_surface"), buildAppTheme(window).colorScheme.onSurface);

    route_->close();
    test::runUntil([&] { return overlay_->depth() == 0; }, std::chrono::seconds(5));
    test::drain();
  }
}

TEST_F(ZoomPopoverTest, EscapeRevertsTypingThenCloses) {
  ZoomPopoverBody& body = open();
  EXPECT_TRUE(body.field().has_focus());
  x::key(GDK_KEY_a, {GDK_KEY_Control_L});
  x::type("150");
  test::drain();
  EXPECT_EQ(body.field().get_text(), "150");

  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_EQ(body.field().get_text(), "100");
  EXPECT_TRUE(route_->isOpen());

  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_FALSE(route_->isOpen());
  EXPECT_TRUE(target_.zoomRequests.empty());
}

// The PDF popover brings its own target: the viewer's maximum is 800 %, and once the popover has
// gone nothing listens to the viewer any more.
TEST_F(ZoomPopoverTest, PdfPopoverDrivesTheViewerUntilItCloses) {
  testing::FakePdfViewer viewer({{600, 800}, {600, 800}});
  ValueNotifier<PdfPageDistribution> distribution(PdfPageDistribution::verticalSingle);
  route_ = showPdfZoomPopover(*anchor_, viewer, distribution);
  ASSERT_NE(route_, nullptr);
  auto* body = test::findIn<ZoomPopoverBody>(*route_->content());
  ASSERT_NE(body, nullptr);
  bool gone = false;
  g_object_weak_ref(
      G_OBJECT(body->gobj()), [](gpointer flag, GObject*) { *static_cast<bool*>(flag) = true; },
      &gone);
  test::drain();
  EXPECT_FALSE(body->fitButtons().empty());
  ASSERT_TRUE(body->field().has_focus());
  x::key(GDK_KEY_a, {GDK_KEY_Control_L});
  x::type("9999");
  test::sendKey(*window_, GDK_KEY_Return);
  EXPECT_EQ(zoomPercent(viewer.currentZoom()), 800);
  EXPECT_EQ(body->field().get_text(), "800");

  route_->close();
  ASSERT_TRUE(test::runUntil([&] { return gone; }, std::chrono::seconds(5)));
  // Its target went with it: these reach no listener of the popover's.
  viewer.setZoomValue(1.5);
  distribution.setValue(PdfPageDistribution::horizontalSingle);
  test::drain();
}

}  // namespace
}  // namespace vv
