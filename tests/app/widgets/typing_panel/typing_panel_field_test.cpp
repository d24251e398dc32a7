// On a desktop without an on-screen keyboard the wrapped field behaves as if unwrapped: focus
// changes run the check, which never wants the panel. With a keyboard area set (as a platform
// with an on-screen keyboard reports it), a covered field gets its floating copy above it, with
// real clicks and typing through the X server.

#include "app/widgets/typing_panel/typing_panel_field.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include "app/platform/glib_scheduler.h"
#include "app/toolkit/route_overlay.h"
#include "support/gtkmm_harness.h"
#include "support/x_input.h"

namespace vv {
namespace {

TEST(TypingPanelFieldTest, WithoutAKeyboardInsetThePanelNeverShows) {
  VV_REQUIRE_DISPLAY();
  Gtk::Window window;
  window.set_default_size(400, 200);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  auto* other = Gtk::make_managed<Gtk::Entry>();
  auto* field = Gtk::make_managed<TypingPanelField>(*entry, *entry);
  column->pack_end(*field, Gtk::PACK_SHRINK);  // at the very bottom of the window
  column->pack_start(*other, Gtk::PACK_SHRINK);
  window.add(*column);
  test::showAndWait(window);
  // Without a window manager nobody gives the window the keyboard focus.
  window.get_window()->focus(GDK_CURRENT_TIME);
  test::runUntil([&] { return window.has_toplevel_focus(); }, std::chrono::seconds(5));
  other->grab_focus();
  test::drain();

  EXPECT_EQ(field->keyboardHeight(), 0);
  const int before = field->checksRun();
  entry->grab_focus();
  EXPECT_TRUE(test::runUntil([&] { return field->checksRun() > before; }, std::chrono::seconds(5)));
  EXPECT_TRUE(entry->has_focus());
  EXPECT_FALSE(field->panelWanted());
  other->grab_focus();
  test::drain();
  EXPECT_FALSE(field->panelWanted());
  EXPECT_TRUE(other->has_focus());
}

}  // namespace
}  // namespace vv

namespace vv {
namespace {

// A form of three entries under the program's root overlay, in a window of 800 × 600: one at the
// top and two at the bottom, each 400 wide and wrapped. An on-screen keyboard is
// played by setting the keyboard area.
class TypingPanelKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    KeyboardArea::instance().setValue(0);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 600);
    window_->set_resizable(false);
    overlay_ = Gtk::make_managed<RouteOverlay>();
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    top_ = Gtk::make_managed<Gtk::Entry>();
    middle_ = Gtk::make_managed<Gtk::Entry>();
    bottom_ = Gtk::make_managed<Gtk::Entry>();
    topField_ = Gtk::make_managed<TypingPanelField>(*top_, *top_);
    column->pack_start(*topField_, Gtk::PACK_SHRINK);
    middleField_ = Gtk::make_managed<TypingPanelField>(*middle_, *middle_);
    bottomField_ = Gtk::make_managed<TypingPanelField>(*bottom_, *bottom_);
    for (TypingPanelField* field : {topField_, middleField_, bottomField_}) {
      field->set_halign(Gtk::ALIGN_START);
      field->set_size_request(400, -1);
    }
    column->pack_end(*bottomField_, Gtk::PACK_SHRINK);
    column->pack_end(*middleField_, Gtk::PACK_SHRINK);
    overlay_->setPage(*column);
    window_->add(*overlay_);
    test::showAndWait(*window_);
    test::holdKeyboardFocus(*window_);
  }
  void TearDown() override {
    KeyboardArea::instance().setValue(0);
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  // The panel in place (slid in), or null after a while.
  TypingPanel* shownPanel(TypingPanelField& field) {
    test::runUntil([&] {
      TypingPanel* panel = field.panel();
      return panel != nullptr && panel->get_mapped() && panel->get_opacity() == 1.0;
    }, std::chrono::seconds(3));
    TypingPanel* panel = field.panel();
    return panel != nullptr && panel->get_mapped() && panel->get_opacity() == 1.0 ? panel : nullptr;
  }
  bool panelGone(TypingPanelField& field) {
    return test::runUntil([&] { return field.panel() == nullptr || !field.panel()->get_mapped(); },
                          std::chrono::seconds(3));
  }

  GlibScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  RouteOverlay* overlay_ = nullptr;
  Gtk::Entry* top_ = nullptr;
  Gtk::Entry* middle_ = nullptr;
  Gtk::Entry* bottom_ = nullptr;
  TypingPanelField* topField_ = nullptr;
  TypingPanelField* middleField_ = nullptr;
  TypingPanelField* bottomField_ = nullptr;
};

TEST_F(TypingPanelKeyboardTest, ACoveredFieldGetsACopyAboveTheKeyboardThatSharesItsText) {
  test::click(*bottom_);
  KeyboardArea::instance().setValue(250);
  TypingPanel* panel = shownPanel(*bottomField_);
  ASSERT_NE(panel, nullptr);
  // Just above the keyboard, centred, as wide as the field, the two arrows and its padding.
  int x = 0, y = 0;
  ASSERT_TRUE(panel->translate_coordinates(*window_, 0, 0, x, y));
  EXPECT_EQ(y + panel->get_allocated_height(), 600 - 250 - 8);
  EXPECT_EQ(panel->get_allocated_width(), 400 + 96 + 16);
  EXPECT_EQ(x, (800 - 512) / 2);
  EXPECT_TRUE(panel->previousButton().get_visible());
  // Typing goes on in the copy, into the field's own text.
  ASSERT_TRUE(test::runUntil([&] { return panel->copy()->has_focus(); }));
  test::x::type("minor");
  test::drain();
  EXPECT_EQ(bottom_->get_text(), "minor");
  EXPECT_EQ(bottomField_->fieldsInTabOrder(),
            (std::vector<Gtk::Widget*>{top_, middle_, bottom_}));
  EXPECT_TRUE(panel->previousButton().get_sensitive());
  EXPECT_FALSE(panel->nextButton().get_sensitive());  // the last field

  // "Previous Field" moves to the field above, whose own copy takes over.
  test::click(panel->previousButton());
  EXPECT_TRUE(panelGone(*bottomField_));
  TypingPanel* middlePanel = shownPanel(*middleField_);
  ASSERT_NE(middlePanel, nullptr);
  EXPECT_TRUE(test::runUntil([&] { return middlePanel->copy()->has_focus(); }));
  EXPECT_TRUE(middlePanel->nextButton().get_sensitive());

  // Tab in the copy is Tab in the field: on to the field below.
  test::x::key(GDK_KEY_Tab);
  EXPECT_TRUE(test::runUntil([&] {
    return bottom_->has_focus() ||
           (bottomField_->panel() != nullptr && bottomField_->panel()->copy()->has_focus());
  }));
  EXPECT_TRUE(panelGone(*middleField_));
}

TEST_F(TypingPanelKeyboardTest, AFieldAboveTheKeyboardGetsNoCopy) {
  test::click(*top_);
  KeyboardArea::instance().setValue(250);
  test::runFor(std::chrono::milliseconds(300));
  EXPECT_FALSE(topField_->panelWanted());
  EXPECT_EQ(topField_->panel(), nullptr);
  EXPECT_TRUE(top_->has_focus());
}

TEST_F(TypingPanelKeyboardTest, ClosingTheKeyboardWhileTypingInTheCopyGivesTheFieldItsFocusBack) {
  test::click(*bottom_);
  KeyboardArea::instance().setValue(250);
  TypingPanel* panel = shownPanel(*bottomField_);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(test::runUntil([&] { return panel->copy()->has_focus(); }));
  KeyboardArea::instance().setValue(0);
  EXPECT_TRUE(panelGone(*bottomField_));
  EXPECT_TRUE(bottom_->has_focus());
  EXPECT_FALSE(bottomField_->panelWanted());
}

}  // namespace
}  // namespace vv
