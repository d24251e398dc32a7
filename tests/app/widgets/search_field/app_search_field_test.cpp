// AppSearchField driven through real input under X: which buttons exist and when they can act,
// the counter, typing and clearing, Escape and clicks outside taking the focus away, the width.

#include "app/widgets/search_field/app_search_field.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include <memory>
#include <vector>

#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Puts the search field and an ordinary button in a real window, sends key presses and clicks, and
// checks what the field shows and reports. Every test starts with show(), which builds the window
// and returns the field. type() needs that window, and its letters go to whichever widget has the
// focus, so the field must be focused first. GTK parents own the widgets, so field_ and other_ are
// valid only while window_ lives. A manual scheduler is the process-wide one from SetUp to
// TearDown.
class AppSearchFieldTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
  }
  void TearDown() override {
    // The widgets go while the scheduler is still installed, so anything they ask of it as they
    // are destroyed finds one.
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  // Builds a fresh window for each call. The options are moved into the field, so a test that
  // needs values back captures its own variables by reference in the callbacks.
  AppSearchField& show(AppSearchFieldOptions options, int width = 900) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 240);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 24);
    field_ = Gtk::make_managed<AppSearchField>(std::move(options));
    other_ = Gtk::make_managed<Gtk::Button>("Elsewhere");
    // Without this the vertical box would stretch the button across the whole width.
    other_->set_halign(Gtk::ALIGN_START);
    column->pack_start(*field_, Gtk::PACK_SHRINK);
    column->pack_start(*other_, Gtk::PACK_SHRINK);
    window_->add(*column);
    test::showAndWait(*window_);
    // Without a window manager nobody gives the window the keyboard focus.
    window_->get_window()->focus(GDK_CURRENT_TIME);
    // The focus request goes to the X server and comes back as an event, so the loop has to run
    // until the window knows it has the focus. Keys sent earlier could miss the entry.
    test::runUntil([&] { return window_->has_toplevel_focus(); }, std::chrono::seconds(5));
    return *field_;
  }

  void type(const std::string& letters) {
    // Each char is passed on as a whole code point, so the letters must be plain ASCII.
    for (char c : letters) test::sendKey(*window_, gdk_unicode_to_keyval(c));
    test::drain();
  }

  ManualScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  AppSearchField* field_ = nullptr;
  Gtk::Button* other_ = nullptr;
};

// With no onNext, onPrevious or onStop the three getters return null. The clear button is returned
// by reference and exists regardless, but cannot be pressed while the text is empty.
TEST_F(AppSearchFieldTest, OnlyTheClearButtonWithoutNavigationCallbacks) {
  AppSearchFieldOptions options;
  options.hintText = "Search settings";
  auto& field = show(options);
  EXPECT_EQ(field.previousButton(), nullptr);
  EXPECT_EQ(field.nextButton(), nullptr);
  EXPECT_EQ(field.stopButton(), nullptr);
  EXPECT_EQ(field.clearButton().tooltipMessage(), "Clear Search");
  EXPECT_FALSE(field.clearButton().is_sensitive());
  EXPECT_EQ(field.entry().get_placeholder_text(), "Search settings");
}

TEST_F(AppSearchFieldTest, NavigationButtonsFollowTheCurrentMatch) {
  int previous = 0, next = 0, stops = 0;
  AppSearchFieldOptions options;
  options.onNext = [&] { ++next; };
  options.onPrevious = [&] { ++previous; };
  options.onStop = [&] { ++stops; };
  auto& field = show(options);
  ASSERT_NE(field.previousButton(), nullptr);
  ASSERT_NE(field.nextButton(), nullptr);
  ASSERT_NE(field.stopButton(), nullptr);
  EXPECT_EQ(field.previousButton()->tooltipMessage(), "Previous Match");
  EXPECT_EQ(field.nextButton()->tooltipMessage(), "Next Match");
  EXPECT_EQ(field.stopButton()->tooltipMessage(), "Stop Search");

  field.setText("chord");
  field.setResultCount(3);
  // Indexes count from 0 and the counter from 1, so index 0 of 3 reads "1 / 3". It is the first
  // match, which turns Previous off and leaves Next on.
  field.setCurrentIndex(0);
  test::drain();
  EXPECT_TRUE(field.counter().get_visible());
  EXPECT_EQ(field.counter().get_text(), "1 / 3");
  EXPECT_FALSE(field.previousButton()->is_sensitive());
  EXPECT_TRUE(field.nextButton()->is_sensitive());

  // The callbacks here only count. The field does not move its own index on a click, so it still
  // stands at 0 and Previous is still off for the third click.
  test::click(*field.nextButton());
  test::click(*field.stopButton());
  test::click(*field.previousButton());  // disabled: no call
  EXPECT_EQ(next, 1);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(previous, 0);

  // Index 2 of 3 is the last match, so the two arrows swap their states.
  field.setCurrentIndex(2);
  EXPECT_TRUE(field.previousButton()->is_sensitive());
  EXPECT_FALSE(field.nextButton()->is_sensitive());
  // An explicit setting wins over the position: Next comes back on although the index is still the
  // last one.
  field.setNextEnabled(true);
  EXPECT_TRUE(field.nextButton()->is_sensitive());
}

TEST_F(AppSearchFieldTest, NoCounterWithoutResultsOrText) {
  auto& field = show({});
  field.setText("chord");
  field.setResultCount(0);
  EXPECT_FALSE(field.counter().get_visible());
  // No current index has been set, so the counter shows the count alone.
  field.setResultCount(4);
  EXPECT_TRUE(field.counter().get_visible());
  EXPECT_EQ(field.counter().get_text(), "4");
  // The count of 4 is still set; the empty text alone is enough to hide the counter.
  field.setText("");
  EXPECT_FALSE(field.counter().get_visible());
}

TEST_F(AppSearchFieldTest, TypingReportsChangesAndClearingEmptiesTheField) {
  std::vector<std::string> changes;
  int clears = 0;
  AppSearchFieldOptions options;
  options.onChanged = [&](const std::string& text) { changes.push_back(text); };
  options.onClear = [&] { ++clears; };
  auto& field = show(options);
  // Keys are sent to the window, which hands them to its focused widget, so the field needs the
  // focus before any typing.
  field.focusField();
  type("ab");
  EXPECT_EQ(field.text(), "ab");
  // One report for each key, each with the whole text so far and not just the new letter.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab"}));
  EXPECT_TRUE(field.clearButton().is_sensitive());

  test::click(field.clearButton());
  test::drain();
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(changes.size(), 2u);  // clearing is not typing
  EXPECT_FALSE(field.clearButton().is_sensitive());
  EXPECT_TRUE(field.fieldHasFocus());  // the buttons do not take the focus
}

TEST_F(AppSearchFieldTest, EscapeTakesTheFocusAwayUnlessTheKeyHandlerTookIt) {
  bool handleEscape = false;
  int seen = 0;
  AppSearchFieldOptions options;
  // Returning true claims the key and keeps the field from acting on it. Other keys are let
  // through uncounted, and handleEscape is read at each press, so the test can change the answer
  // between two presses.
  options.onKeyEvent = [&](const GdkEventKey& event) {
    if (event.keyval != GDK_KEY_Escape) return false;
    ++seen;
    return handleEscape;
  };
  auto& field = show(options);
  field.focusField();
  test::drain();
  ASSERT_TRUE(field.fieldHasFocus());

  handleEscape = true;
  test::sendKey(*window_, GDK_KEY_Escape);
  EXPECT_TRUE(field.fieldHasFocus());

  handleEscape = false;
  test::sendKey(*window_, GDK_KEY_Escape);
  test::drain();
  EXPECT_FALSE(field.fieldHasFocus());
  // The handler is asked first both times, also for the press that then drops the focus.
  EXPECT_EQ(seen, 2);
}

TEST_F(AppSearchFieldTest, TheBorderShowsTheFocus) {
  auto& field = show({});
  window_->unset_focus();  // the window gave its first field the focus
  test::drain();
  // The style context belongs to the pill and stays the same object, so one fetch is enough to see
  // later class changes.
  auto style = field.pill().get_style_context();
  EXPECT_FALSE(style->has_class("focused"));
  field.focusField();
  test::drain();
  EXPECT_TRUE(style->has_class("focused"));
  test::sendKey(*window_, GDK_KEY_Escape);
  test::drain();
  EXPECT_FALSE(style->has_class("focused"));
}

// A click in the entry counts as a tap and keeps the focus. The second click is at y = 200 in a
// window 240 high, below both packed widgets, and must drop it.
TEST_F(AppSearchFieldTest, APressOutsideThePillTakesTheFocusAway) {
  int taps = 0;
  AppSearchFieldOptions options;
  options.onTap = [&] { ++taps; };
  auto& field = show(options);
  field.focusField();
  test::drain();
  test::click(field.entry());
  EXPECT_TRUE(field.fieldHasFocus());
  EXPECT_EQ(taps, 1);

  // Below the field, on the window's own background.
  test::click(*window_, 600, 200);
  test::drain();
  EXPECT_FALSE(field.fieldHasFocus());
}

TEST_F(AppSearchFieldTest, AtMost660WideAndCentred) {
  auto& field = show({}, 1000);
  EXPECT_EQ(field.get_allocated_width(), AppSearchField::kMaxWidth);
  int x = 0, y = 0;
  field.translate_coordinates(*window_, 0, 0, x, y);
  // The space left over is split evenly: with a cap of 660 in a window of 1000 the field starts at
  // (1000 - 660) / 2 = 170. The tolerance of 1 allows for rounding when the remainder is odd.
  EXPECT_NEAR(x, (window_->get_allocated_width() - AppSearchField::kMaxWidth) / 2, 1);

  window_->resize(400, 240);
  // resize() is only a request, so wait until the new width has been allocated. At 400 the window
  // is narrower than the cap and the field fills it.
  test::runUntil([&] { return window_->get_allocated_width() == 400; });
  test::drain();
  EXPECT_EQ(field.get_allocated_width(), 400);
}

// The two options are checked separately on the inner entry: readOnly removes editing, while
// enabled = false makes it insensitive.
TEST_F(AppSearchFieldTest, ReadOnlyAndDisabledReachTheTextField) {
  AppSearchFieldOptions options;
  options.readOnly = true;
  options.enabled = false;
  auto& field = show(options);
  EXPECT_FALSE(field.entry().get_editable());
  EXPECT_FALSE(field.entry().is_sensitive());
}

}  // namespace
}  // namespace vv
