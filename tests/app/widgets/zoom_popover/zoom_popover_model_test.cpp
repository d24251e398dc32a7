// The zoom popover's field, slider, keys and fit buttons against a scripted zoom target.

#include "app/widgets/zoom_popover/zoom_popover_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/manual_scheduler.h"

namespace vv {
namespace {

// A zoom target whose values the test sets. Zoom requests land at once, or, with a scheduler,
// when the scheduler runs (like a viewer that zooms on its next turn).
class FakeZoomTarget : public ZoomTarget {
 public:
  bool ready = true;
  double zoomValue = 1.0;
  double minValue = 0.25;
  double maxValue = 8.0;  // a PDF viewer's maximum
  std::vector<std::pair<std::string, double>> fitList = {{"Width", 1.3}, {"Page", 0.9}};
  // Null makes `setZoom` land before it returns. Once set, the zoom changes when the scheduler
  // runs, so the scheduler must still be alive whenever a zoom is requested.
  ManualScheduler* scheduler = nullptr;

  std::vector<double> zoomRequests;
  // Mutable because `fits()` is const, yet the callbacks it hands out record their presses here.
  mutable std::vector<size_t> appliedFits;

  bool isReady() const override { return ready; }
  double zoom() const override { return zoomValue; }
  double minZoom() const override { return minValue; }
  double maxZoom() const override { return maxValue; }
  std::vector<ZoomFit> fits() const override {
    std::vector<ZoomFit> result;
    for (size_t i = 0; i < fitList.size(); ++i) {
      // The callback captures the index rather than the entry, so `appliedFits` shows which place
      // in the list was pressed. It also captures `this`: the target has to outlive the fits it
      // returned.
      result.push_back({fitList[i].first, "", fitList[i].second, [this, i] {
                          appliedFits.push_back(i);
                          return readyUnit();
                        }});
    }
    return result;
  }
  Future<Unit> setZoom(double zoom) override {
    // Recorded before the zoom lands, so a test sees the raw request even while the change is
    // still waiting in the scheduler.
    zoomRequests.push_back(zoom);
    if (!scheduler) {
      change([&] { zoomValue = zoom; });
      return readyUnit();
    }
    Promise<Unit> done;
    scheduler->post([this, zoom, done] {
      // Listeners hear of the new zoom before the future resolves. `zoom` is captured by value
      // because the parameter is gone by the time this runs.
      change([&] { zoomValue = zoom; });
      done.resolve(Unit{});
    });
    return done.future();
  }
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return changed_.connect(listener);
  }

  template <class Fn>
  void change(Fn fn) {
    // The values change first, so a listener reading the target during the signal sees the new
    // ones. The signal is emitted even when `fn` changes nothing.
    fn();
    changed_.emit();
  }

 private:
  sigc::signal<void()> changed_;
};

class ZoomPopoverModelTest : public ::testing::Test {
 protected:
  // A model made after the test has set the target up.
  ZoomPopoverModel& model() {
    // Built on first use, because the model takes its first values from the target as it is made.
    // The counter is connected afterwards, so `rebuilds` covers later changes and not the
    // creation.
    if (!model_) {
      model_.emplace(target);
      model_->signalRebuild().connect([this] { ++rebuilds; });
    }
    return *model_;
  }

  // Types `text` and presses Enter.
  void submit(const std::string& text) {
    model().setFieldText(text);
    model()._applyFieldValue();
  }

  std::optional<int> lastRequestedPercent() const {
    if (target.zoomRequests.empty()) return std::nullopt;
    // Rounded rather than cut off: 1.15 * 100 is slightly below 115 in a double and would become
    // 114. Requests pile up across calls, so a loop expecting "no request" must clear them first.
    return static_cast<int>(std::lround(target.zoomRequests.back() * 100));
  }

  // Declared before `model_`, so it is destroyed after the model that refers to it.
  FakeZoomTarget target;
  int rebuilds = 0;

 private:
  std::optional<ZoomPopoverModel> model_;
};

TEST_F(ZoomPopoverModelTest, ShowsTheTargetOnCreation) {
  target.zoomValue = 2.0;
  target.minValue = 0.5;
  EXPECT_EQ(model().fieldText(), "200");
  EXPECT_TRUE(model().fieldEnabled());
  const ZoomState& shown = model().shownState();
  EXPECT_EQ(shown.zoom, 2.0);
  EXPECT_EQ(shown.minZoom, 0.5);
  EXPECT_EQ(shown.maxZoom, 8.0);
  EXPECT_EQ(shown.fits, target.fitList);
  // 2.0 lies halfway between 0.5 and 8 on the logarithmic slider.
  EXPECT_NEAR(model().sliderValue(), 0.5, 1e-9);
  // The range spans a factor of 16, so half of the slider multiplies the minimum by 4: 0.5 * 4 =
  // 2.0. The full length gives 0.5 * 16 = 8.0.
  EXPECT_EQ(model().sliderValueText(0.5), "200%");
  EXPECT_EQ(model().sliderValueText(1.0), "800%");
}

TEST_F(ZoomPopoverModelTest, NotReadyShowsNothingAndIgnoresInput) {
  target.ready = false;
  // With equal limits, log(max / min) is 0 and a logarithmic slider has no defined position; the
  // model is expected to show 0.
  target.minValue = target.maxValue = 1.0;  // what a PDF target reports while not ready
  target.zoomValue = 1.5;
  EXPECT_EQ(model().fieldText(), "");
  EXPECT_FALSE(model().fieldEnabled());
  EXPECT_EQ(model().shownState().zoom, std::nullopt);
  EXPECT_EQ(model().sliderValue(), 0);

  // The target still lists its fits, so place 0 exists and it is the missing readiness that must
  // stop the press.
  model().pressFit(0);
  model().handleSliderTap(200, false);
  model().handleSliderDragStart(200, false);
  model().handleSliderDragUpdate(30, 24, false);
  model()._zoomToSliderValue(0.7, false, false);
  for (ZoomPopoverKey key : {ZoomPopoverKey::right, ZoomPopoverKey::down}) {
    // The arrow keys count as handled although they move nothing, unlike Escape on the slider,
    // which is passed on.
    EXPECT_TRUE(model()._handleSliderKeyEvent(key, false));
  }
  submit("150");
  EXPECT_EQ(model().fieldText(), "");  // reverted
  EXPECT_TRUE(target.zoomRequests.empty());
  EXPECT_TRUE(target.appliedFits.empty());
}

TEST_F(ZoomPopoverModelTest, FieldValues) {
  struct Case {
    const char* typed;
    std::optional<double> requested;
    const char* shownAfter;
  } cases[] = {
      {"9999", 8.0, "800"},  // the maximum
      {"1", 0.25, "25"},     // the minimum
      {"0", 0.25, "25"},
      {"150", 1.5, "150"},
      {"", std::nullopt, "100"},     // reverted
      {"100", std::nullopt, "100"},  // unchanged text: nothing to do
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each row gets its own target and model, as a zoom left by the previous row would change what
    // counts as unchanged text. The target comes first so that it outlives the model.
    FakeZoomTarget fresh;
    ZoomPopoverModel model(fresh);
    model.setFieldText(c.typed);
    model._applyFieldValue();
    if (c.requested) {
      ASSERT_EQ(fresh.zoomRequests.size(), 1u);
      EXPECT_DOUBLE_EQ(fresh.zoomRequests[0], *c.requested);
    } else {
      EXPECT_TRUE(fresh.zoomRequests.empty());
    }
    EXPECT_EQ(model.fieldText(), c.shownAfter);
    // Both texts must agree once the typing has been dealt with, whether by a request or by a
    // revert.
    EXPECT_EQ(model.shownFieldText(), c.shownAfter);
  }
}

TEST_F(ZoomPopoverModelTest, FieldShowsTheNewZoomOnceItLands) {
  ManualScheduler scheduler;
  target.scheduler = &scheduler;
  submit("9999");
  // The request is already out, limited to 8.0, but the field keeps the typed text until the
  // target reports its new zoom.
  EXPECT_EQ(model().fieldText(), "9999");
  scheduler.runPending();
  EXPECT_EQ(model().fieldText(), "800");
}

TEST_F(ZoomPopoverModelTest, LosingFocusAppliesTheField) {
  model().setFieldText("150");
  // Gaining focus must not apply anything; the request comes with the loss of focus.
  model()._handleFieldFocusChanged(true);
  EXPECT_TRUE(target.zoomRequests.empty());
  model()._handleFieldFocusChanged(false);
  EXPECT_EQ(lastRequestedPercent(), 150);
}

TEST_F(ZoomPopoverModelTest, EscapeRevertsPendingTypingThenGoesThrough) {
  model().setFieldText("150");
  EXPECT_FALSE(model()._handleFieldKeyEvent(ZoomPopoverKey::left));
  EXPECT_EQ(model().fieldText(), "150");
  // The first Escape is used up because "150" differs from the shown "100". After the revert
  // nothing is pending, so the next one is passed on.
  EXPECT_TRUE(model()._handleFieldKeyEvent(ZoomPopoverKey::escape));
  EXPECT_EQ(model().fieldText(), "100");
  EXPECT_FALSE(model()._handleFieldKeyEvent(ZoomPopoverKey::escape));  // closes the popover
  EXPECT_TRUE(target.zoomRequests.empty());
}

TEST(ZoomFieldFilterTest, KeepsAtMostFourDigits) {
  // Every character but a digit is dropped and the first four digits stay, so "1.5" becomes "15":
  // the field has no fractions.
  const std::pair<const char*, const char*> cases[] = {
      {"125", "125"},    {"12a5", "125"}, {"-50", "50"}, {"1.5", "15"},
      {"12345", "1234"}, {"abc", ""},     {"", ""},
  };
  for (const auto& [typed, kept] : cases) {
    EXPECT_EQ(zoomFieldFilteredText(typed), kept) << typed;
  }
}

TEST(ZoomSliderGeometryTest, PointerToValue) {
  // The track starts at x = 12 and is 216 px long: x = 66 gives (66 - 12) / 216 = 0.25. Points
  // before or beyond the track are held at 0 and 1.
  const std::pair<double, double> cases[] = {
      {-5, 0}, {12, 0}, {66, 0.25}, {120, 0.5}, {228, 1}, {240, 1},
  };
  for (const auto& [x, value] : cases) {
    EXPECT_DOUBLE_EQ(ZoomPopoverModel::_sliderValueAt(x), value) << x;
  }
}

TEST_F(ZoomPopoverModelTest, TapSnapsToTheStep) {
  // Between 0.5 and 8, x = 87.6 is slider value 0.35: a zoom of 131.95 %.
  struct Case {
    double currentZoom;
    bool altHeld;
    std::optional<int> requestedPercent;
  } cases[] = {
      {1.0, false, 130},
      {1.0, true, 132},
      {1.3, false, std::nullopt},  // already at that percent
      {1.32, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.currentZoom << " alt=" << c.altHeld);
    target.zoomRequests.clear();
    target.minValue = 0.5;
    // Set without `change`, so the model is not told. The third row passes because the tap
    // compares with the target's current 1.3, not with the 1.32 left by the row before.
    target.zoomValue = c.currentZoom;
    model().handleSliderTap(87.6, c.altHeld);
    EXPECT_EQ(lastRequestedPercent(), c.requestedPercent);
  }
}

TEST_F(ZoomPopoverModelTest, DragFarFromTheSliderMovesFinely) {
  // Between 0.5 and 8 the drag starts at slider value 0.5 (200 %) and moves 20 px right: 20 / 216
  // of the track (258.5 %, 5 % steps), or a quarter of that when fine (213.3 %, 1 % steps).
  constexpr double kStep = 20.0 / 216;
  struct Case {
    double y;
    bool altHeld;
    double dragValue;
    int requestedPercent;
  } cases[] = {
      {24, false, 0.5 + kStep, 260},       // on the centre line
      {72, false, 0.5 + kStep, 260},       // 48 px below it: still coarse
      {108, false, 0.5 + kStep / 4, 213},  // 60 px below the slider
      {-36, false, 0.5 + kStep / 4, 213},  // 60 px above the centre line
      {24, true, 0.5 + kStep / 4, 213},    // Alt held
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "y=" << c.y << " alt=" << c.altHeld);
    target.minValue = 0.5;
    target.zoomValue = 1.0;
    // Starting a drag already requests a zoom: x = 120 is slider value 0.5, which is 200 %.
    model().handleSliderDragStart(120, false);
    EXPECT_EQ(model().dragValue(), 0.5);
    EXPECT_EQ(lastRequestedPercent(), 200);
    // The first argument is the sideways movement since the last event, the second the pointer's
    // place in the slider area, whose centre line is y = 24. Rows 48 px from that line stay
    // coarse, those 60 px or more away are fine.
    model().handleSliderDragUpdate(20, c.y, c.altHeld);
    // The drag keeps its exact value while the request is snapped (258.5 % becomes 260 %).
    // Carrying on from the snapped value would swallow movements smaller than half a step.
    EXPECT_NEAR(model().dragValue(), c.dragValue, 1e-12);
    EXPECT_EQ(lastRequestedPercent(), c.requestedPercent);
  }
}

TEST_F(ZoomPopoverModelTest, DragStopsAtTheEnds) {
  target.minValue = 0.5;
  model().handleSliderDragStart(200, false);
  // The start is (200 - 12) / 216 = 0.87 and the move is about -4.6 track lengths, so the value
  // must be held at 0.
  model().handleSliderDragUpdate(-1000, 24, false);
  EXPECT_EQ(model().dragValue(), 0);
  EXPECT_EQ(lastRequestedPercent(), 50);
  model().handleSliderDragUpdate(5000, 24, false);
  EXPECT_EQ(model().dragValue(), 1);
  EXPECT_EQ(lastRequestedPercent(), 800);
}

TEST_F(ZoomPopoverModelTest, SliderKeysStepTheZoom) {
  struct Case {
    ZoomPopoverKey key;
    bool altHeld;
    std::optional<int> requestedPercent;
  } cases[] = {
      {ZoomPopoverKey::right, false, 105},
      {ZoomPopoverKey::right, true, 104},
      {ZoomPopoverKey::up, false, 105},
      {ZoomPopoverKey::left, false, 100},
      {ZoomPopoverKey::down, true, 102},
      {ZoomPopoverKey::escape, false, std::nullopt},
      {ZoomPopoverKey::other, true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.key) << " alt=" << c.altHeld);
    target.zoomRequests.clear();
    // An odd starting zoom shows that a plain step goes to the next multiple of 5 % (105 or 100)
    // instead of adding 5. With Alt it moves by 1 %, to 104 or 102.
    target.zoomValue = 1.03;
    EXPECT_EQ(model()._handleSliderKeyEvent(c.key, c.altHeld), c.requestedPercent.has_value());
    EXPECT_EQ(lastRequestedPercent(), c.requestedPercent);
  }
}

TEST_F(ZoomPopoverModelTest, FitButtonAppliesTheFitStillAtItsPlace) {
  model().pressFit(1);
  model().pressFit(2);
  EXPECT_EQ(target.appliedFits, std::vector<size_t>{1});
  // Changed without `change`, so the model still shows two buttons. The press must look the fit up
  // in the target's present list and ignore a place that is gone.
  target.fitList.pop_back();  // the list shrank since the buttons were built
  model().pressFit(1);
  model().pressFit(0);
  EXPECT_EQ(target.appliedFits, (std::vector<size_t>{1, 0}));
}

TEST_F(ZoomPopoverModelTest, ChangesRefreshTheFieldUnlessTheUserIsTyping) {
  // Creates the model now, so that it is already listening when the first change comes.
  model();
  target.change([] {});
  EXPECT_EQ(rebuilds, 0);  // nothing new to show

  target.change([&] { target.zoomValue = 1.25; });
  EXPECT_EQ(rebuilds, 1);
  EXPECT_EQ(model().shownState().zoom, 1.25);
  EXPECT_EQ(model().fieldText(), "125");

  model().setFieldText("3");
  target.change([&] { target.fitList.clear(); });
  target.change([&] { target.zoomValue = 1.5; });
  // Typing protects the field's text alone: the emptied fit list and the new zoom each still cause
  // a rebuild.
  EXPECT_EQ(rebuilds, 3);
  EXPECT_TRUE(model().shownState().fits.empty());
  EXPECT_EQ(model().fieldText(), "3");  // left alone while typing
  EXPECT_TRUE(model()._handleFieldKeyEvent(ZoomPopoverKey::escape));
  // Escape goes back to the target's present zoom, not to the "125" shown when the typing began.
  EXPECT_EQ(model().fieldText(), "150");

  target.change([&] { target.ready = false; });
  EXPECT_EQ(model().fieldText(), "");
  EXPECT_FALSE(model().fieldEnabled());
}

TEST_F(ZoomPopoverModelTest, ReplacingTheTargetMovesTheListener) {
  FakeZoomTarget other;
  other.zoomValue = 0.75;
  model().setTarget(other);
  EXPECT_EQ(model().fieldText(), "75");
  EXPECT_EQ(model().shownState().zoom, 0.75);
  // Counted after the swap, so a rebuild caused by `setTarget` itself does not matter; the old
  // target's change must add none.
  const int rebuildsBefore = rebuilds;
  target.change([&] { target.zoomValue = 2.0; });
  EXPECT_EQ(rebuilds, rebuildsBefore);
  other.change([&] { other.zoomValue = 0.8; });
  EXPECT_EQ(model().fieldText(), "80");
}

}  // namespace
}  // namespace vv
