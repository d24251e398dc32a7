// On a desktop without an on-screen keyboard the wrapped field behaves as if unwrapped: focus
// changes run the check, which never wants the panel.

#include "app/widgets/typing_panel/typing_panel_field.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include "support/gtkmm_harness.h"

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
