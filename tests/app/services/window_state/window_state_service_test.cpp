/*
 * Runs the window state service against an in-memory store, a recording window and a fixed list of
 * displays. Restoring reads four bounds keys and a maximised flag, fits the bounds to the displays
 * and applies them to the window; saving goes the other way, from the window into the store. The
 * fakes answer with ready futures, so get() has a result at once. Delayed saves wait on a
 * scheduler whose clock moves only when a test advances it.
 */
#include "app/services/window_state/window_state_service.h"
#include "base/manual_scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vv {
namespace {

// A window in memory: what the window manager would report, and a record of what it was told.
class TestWindow final : public WindowStateWindowAdapter {
 public:
  // Empty by default, which makes a save fall back to getPosition and getSize.
  std::optional<Rect> normalBounds;
  Rect bounds{10, 20, 800, 600};
  bool maximized = false;
  // Only the two setters record here, so an empty list means the window was left alone, however
  // often it was read.
  std::vector<std::string> calls;

  Future<std::optional<Rect>> getNormalBounds() override {
    return Future<std::optional<Rect>>::ready(normalBounds);
  }
  Future<Point> getPosition() override { return Future<Point>::ready({bounds.x, bounds.y}); }
  Future<Size> getSize() override { return Future<Size>::ready({bounds.width, bounds.height}); }
  Future<bool> isMaximized() override { return Future<bool>::ready(maximized); }
  Future<Unit> setBounds(Rect r) override {
    calls.push_back("setBounds");
    bounds = r;
    return readyUnit();
  }
  // Leaves bounds untouched, so a test can still read what setBounds received after the window was
  // maximised.
  Future<Unit> maximize() override {
    calls.push_back("maximize");
    maximized = true;
    return readyUnit();
  }
};

class TestDisplays final : public WindowDisplayBoundsProvider {
 public:
  std::vector<Rect> displays{{0, 0, 1920, 1080}};
  Future<std::vector<Rect>> getAvailableDisplayBounds() override {
    return Future<std::vector<Rect>>::ready(displays);
  }
};

class WindowStateServiceTest : public ::testing::Test {
 protected:
  void saveBounds(double x, double y, double width, double height) {
    store_.setDouble(kWindowStateXKey, x);
    store_.setDouble(kWindowStateYKey, y);
    store_.setDouble(kWindowStateWidthKey, width);
    store_.setDouble(kWindowStateHeightKey, height);
    // Takes the seeding writes out of the count, so that writeCount starts at zero for what the
    // test does next.
    store_.writeCount = 0;
  }
  std::optional<Rect> storedBounds() const {
    auto x = store_.getDouble(kWindowStateXKey), y = store_.getDouble(kWindowStateYKey);
    auto w = store_.getDouble(kWindowStateWidthKey), h = store_.getDouble(kWindowStateHeightKey);
    if (!x || !y || !w || !h) return std::nullopt;
    return Rect{*x, *y, *w, *h};
  }

  ManualScheduler scheduler_;
  MemoryPreferencesStore store_;
  std::shared_ptr<TestWindow> window_ = std::make_shared<TestWindow>();
  std::shared_ptr<TestDisplays> displays_ = std::make_shared<TestDisplays>();
  // Declared last: it is built after the store, fakes and scheduler it receives, and destroyed
  // before them.
  WindowStateService service_{store_, window_, displays_, kWindowStateSaveDelay, scheduler_};
};

TEST_F(WindowStateServiceTest, NothingSavedRestoresNothingAndLeavesTheWindowAlone) {
  EXPECT_EQ(service_.restore().get(), std::nullopt);
  EXPECT_FALSE(service_.restoreAndApply().get());
  EXPECT_TRUE(window_->calls.empty());
}

TEST_F(WindowStateServiceTest, PartlySavedBoundsCountAsNothing) {
  for (const char* missing :
       {kWindowStateXKey, kWindowStateYKey, kWindowStateWidthKey, kWindowStateHeightKey}) {
    // Saved afresh in each round because the round before removed one of the keys.
    saveBounds(100, 100, 800, 600);
    store_.remove(missing);
    EXPECT_EQ(service_.restore().get(), std::nullopt) << missing;
  }
  saveBounds(100, 100, 800, 600);
  store_.setString(kWindowStateWidthKey, "800");  // a value of another type reads as absent
  EXPECT_EQ(service_.restore().get(), std::nullopt);
}

TEST_F(WindowStateServiceTest, RestoresTheValidatedBoundsAndTheMaximisedFlag) {
  saveBounds(100, 100, 300, 200);
  // Both sides are below the minimum of 512 and are raised to it; the position stays as saved.
  EXPECT_EQ(service_.restore().get(), (WindowRestoreState{{100, 100, 512, 512}, false}));
  store_.setBool(kWindowStateIsMaximizedKey, true);
  EXPECT_EQ(service_.restore().get(), (WindowRestoreState{{100, 100, 512, 512}, true}));
}

TEST_F(WindowStateServiceTest, SavedWindowOnTheSecondDisplayComesBackThere) {
  displays_->displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  saveBounds(2900, 300, 800, 600);  // centre on the second display, hanging over its right edge
  EXPECT_TRUE(service_.restoreAndApply().get());
  // The second display ends at 1920 + 1280 = 3200, so an 800 wide window is moved left to 3200 -
  // 800 = 2400. Its bottom edge at 900 is within 1024, so y stays 300.
  EXPECT_EQ(window_->bounds, (Rect{2400, 300, 800, 600}));
}

TEST_F(WindowStateServiceTest, BoundsOutsideEveryDisplayOrNotANumberGetTheDefaultPlacement) {
  for (double width : {800.0, std::numeric_limits<double>::quiet_NaN(), 0.0}) {
    // Only the round with a usable width needs a position off the display; the NaN and zero widths
    // must fail at an x that is otherwise fine.
    double x = width == 800.0 ? 5000 : 100;
    saveBounds(x, 100, width, 600);
    EXPECT_TRUE(service_.restoreAndApply().get());
    // The default 1024 x 768 is centred on the 1920 x 1080 display: (1920 - 1024) / 2 = 448 and
    // (1080 - 768) / 2 = 156.
    EXPECT_EQ(window_->bounds, (Rect{448, 156, 1024, 768})) << "x " << x << " width " << width;
  }
}

TEST_F(WindowStateServiceTest, MaximisedWindowGetsItsBoundsFirstThenIsMaximised) {
  saveBounds(100, 100, 800, 600);
  store_.setBool(kWindowStateIsMaximizedKey, true);
  EXPECT_TRUE(service_.restoreAndApply().get());
  EXPECT_EQ(window_->calls, (std::vector<std::string>{"setBounds", "maximize"}));
  EXPECT_EQ(window_->bounds, (Rect{100, 100, 800, 600}));
  EXPECT_TRUE(window_->maximized);
}

TEST_F(WindowStateServiceTest, SaveWritesTheNormalBoundsAndTheMaximisedState) {
  // The frame while maximised differs from the normal bounds on purpose: storing it would lose the
  // size the window has when it is not maximised.
  window_->bounds = {0, 0, 1920, 1080};
  window_->normalBounds = Rect{200, 150, 900, 700};
  window_->maximized = true;
  service_.save().get();
  EXPECT_EQ(storedBounds(), (Rect{200, 150, 900, 700}));
  EXPECT_EQ(store_.getBool(kWindowStateIsMaximizedKey), true);
  // Four bounds values and the maximised flag.
  EXPECT_EQ(store_.writeCount, 5);
}

TEST_F(WindowStateServiceTest, SaveWithoutNormalBoundsUsesPositionAndSize) {
  window_->bounds = {30, 40, 1000, 700};
  service_.save().get();
  EXPECT_EQ(storedBounds(), (Rect{30, 40, 1000, 700}));
  EXPECT_EQ(store_.getBool(kWindowStateIsMaximizedKey), false);
}

TEST_F(WindowStateServiceTest, ABurstOfEventsIsSavedOnce400msAfterTheLast) {
  for (int i = 0; i < 10; ++i) {
    window_->bounds.x = 100 + i;
    service_.scheduleSave();
    scheduler_.advance(Millis(30));
  }
  EXPECT_EQ(store_.writeCount, 0);
  // The loop ended 30 ms after the last event, so this reaches 399 ms. A timer that was not
  // restarted by each event would already have fired, 400 ms after the first.
  scheduler_.advance(Millis(369));
  EXPECT_EQ(store_.writeCount, 0) << "still within 400 ms of the last event";
  scheduler_.advance(Millis(1));
  EXPECT_EQ(store_.writeCount, 5);
  EXPECT_EQ(storedBounds()->x, 109);
  scheduler_.advance(Millis(5000));
  EXPECT_EQ(store_.writeCount, 5);
}

TEST_F(WindowStateServiceTest, FlushSavesAPendingSaveAtOnceAndOnlyThen) {
  service_.flushPendingSave().get();
  EXPECT_EQ(store_.writeCount, 0) << "nothing pending";
  service_.scheduleSave();
  EXPECT_TRUE(service_.hasPendingSave());
  service_.flushPendingSave().get();
  EXPECT_EQ(store_.writeCount, 5);
  EXPECT_FALSE(service_.hasPendingSave());
  // Goes past the delay: a timer still running would save again and bring the count to 10.
  scheduler_.advance(Millis(1000));
  EXPECT_EQ(store_.writeCount, 5) << "the timer was cancelled";
}

TEST_F(WindowStateServiceTest, DisposeDropsThePendingSave) {
  service_.scheduleSave();
  service_.dispose();
  scheduler_.advance(Millis(1000));
  EXPECT_EQ(store_.writeCount, 0);
  EXPECT_EQ(scheduler_.pendingTimers(), 0u);
}

TEST_F(WindowStateServiceTest, StoreFailuresReachTheCaller) {
  store_.failWrites = true;
  auto saved = service_.save();
  // The error must be there without advancing the scheduler, and hasError means something only
  // once the future is done.
  ASSERT_TRUE(saved.isDone());
  EXPECT_TRUE(saved.hasError());
  EXPECT_EQ(store_.writeCount, 1) << "the first failed write ends the save";
}

}  // namespace
}  // namespace vv
