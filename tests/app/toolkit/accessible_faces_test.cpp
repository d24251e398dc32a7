// What screen readers are told of our own widgets, read through ATK as the bridge reads it: a drawn
// widget's parts with their roles, names, texts and places, its value, the changes it announces;
// the states and the press our traits add to a toolkit accessible.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/drawn_accessible.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Shows two small widgets in a real window, gives them a face or traits through the toolkit
// helpers, and reads the result back with plain ATK C calls. A face is a whole description handed
// over at once, so a test edits it and sets it again to provoke changes. Announcements are counted
// by signal handlers connected before the change they watch. Texts, state sets and child
// references obtained from ATK belong to the caller and are released here, while the pointer from
// get_accessible()->gobj() is only borrowed.
class DrawnThing : public Gtk::DrawingArea {
 public:
  // ObjectBase is a virtual base, so the most derived class has to name it; the name makes glibmm
  // register a GType of its own for this widget. Installing in the constructor comes before anyone
  // can ask for the accessible.
  DrawnThing() : Glib::ObjectBase("VvTestDrawnThing") { installDrawnAccessible(*this); }
};

class PressableBox : public Gtk::EventBox {
 public:
  PressableBox() : Glib::ObjectBase("VvTestPressableBox") { installAccessibleTraits(*this); }
};

// An end of -1 makes ATK return everything up to the end of the text. A null answer becomes an
// empty string, so an object that offers no text compares equal to "".
std::string textOf(AtkObject* object, int start = 0, int end = -1) {
  gchar* text = atk_text_get_text(ATK_TEXT(object), start, end);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

// The state set arrives with a reference of its own, so the answer is taken before the set is
// released.
bool hasState(AtkObject* object, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(object);
  const bool has = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return has;
}

class AccessibleFacesTest : public testing::Test {
 protected:
  // The display check comes first because no widget can be made without the toolkit. Both widgets
  // are in the tree before the window is shown, so the checks of showing states and extents see a
  // real layout.
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(400, 300);
    auto* fixed = Gtk::make_managed<Gtk::Fixed>();
    window_->add(*fixed);
    thing = Gtk::make_managed<DrawnThing>();
    thing->set_size_request(200, 100);
    fixed->put(*thing, 20, 30);
    box = Gtk::make_managed<PressableBox>();
    box->set_size_request(50, 20);
    fixed->put(*box, 20, 200);
    test::showAndWait(*window_);
  }
  // Destroying the window also destroys its managed children, so thing and box dangle from here
  // on.
  void TearDown() override { window_.reset(); }

  std::unique_ptr<Gtk::Window> window_;
  DrawnThing* thing = nullptr;
  PressableBox* box = nullptr;
};

TEST_F(AccessibleFacesTest, ADrawnWidgetTellsItsPartsTheirTextsAndPlaces) {
  DrawnAccessibleFace face;
  face.role = ATK_ROLE_PANEL;
  face.name = "Home";
  // Each part has a role, a name, a text and a rectangle of x, y, width and height counted from
  // the widget's corner. The texts are left empty here, so the heading and the label must offer
  // their names as text.
  face.parts = {{ATK_ROLE_HEADING, "Velvarine", "", {10, 5, 80, 20}},
                {ATK_ROLE_LABEL, "C\u266F minor\nD major", "", {0, 40, 100, 30}},
                {ATK_ROLE_IMAGE, "Brenmoor", "", {120, 0, 60, 60}}};
  setDrawnAccessibleFace(*thing, face);
  AtkObject* accessible = thing->get_accessible()->gobj();
  EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_PANEL);
  EXPECT_STREQ(atk_object_get_name(accessible), "Home");
  // Fatal on a mismatch, since the loop below fetches children 0 to 2 and could not use a missing
  // one.
  ASSERT_EQ(atk_object_get_n_accessible_children(accessible), 3);

  struct Expected {
    AtkRole role;
    const char* name;
    const char* text;  // read through the text interface
  };
  // The image keeps its name but reads as empty text, unlike the other two.
  const Expected expected[] = {{ATK_ROLE_HEADING, "Velvarine", "Velvarine"},
                               {ATK_ROLE_LABEL, "C\u266F minor\nD major", "C\u266F minor\nD major"},
                               {ATK_ROLE_IMAGE, "Brenmoor", ""}};
  for (int i = 0; i < 3; ++i) {
    AtkObject* part = atk_object_ref_accessible_child(accessible, i);
    EXPECT_EQ(atk_object_get_role(part), expected[i].role) << i;
    EXPECT_STREQ(atk_object_get_name(part), expected[i].name) << i;
    EXPECT_EQ(textOf(part), expected[i].text) << i;
    EXPECT_EQ(atk_object_get_parent(part), accessible);
    EXPECT_EQ(atk_object_get_index_in_parent(part), i);
    EXPECT_TRUE(hasState(part, ATK_STATE_SHOWING));
    g_object_unref(part);
  }

  // The second line, by characters (♯ is one), and a part's place inside the widget's.
  AtkObject* label = atk_object_ref_accessible_child(accessible, 1);
  // "C♯ minor" fills offsets 0 to 7, the newline is 8, and "D major" runs from 9 to the exclusive
  // end 16. Counting UTF-8 bytes would give 18, because ♯ takes three.
  EXPECT_EQ(atk_text_get_character_count(ATK_TEXT(label)), 16);
  gint start = 0, end = 0;
  // Offset 10 is the space after the D, so the line's start has to be found backwards from it.
  gchar* line =
      atk_text_get_string_at_offset(ATK_TEXT(label), 10, ATK_TEXT_GRANULARITY_LINE, &start, &end);
  EXPECT_STREQ(line, "D major");
  EXPECT_EQ(start, 9);
  EXPECT_EQ(end, 16);
  g_free(line);
  gint x = 0, y = 0, w = 0, h = 0, px = 0, py = 0, pw = 0, ph = 0;
  // Both extents are in window coordinates; subtracting the widget's origin cancels its own
  // placement in the window and leaves the part's rectangle.
  atk_component_get_extents(ATK_COMPONENT(accessible), &x, &y, &w, &h, ATK_XY_WINDOW);
  atk_component_get_extents(ATK_COMPONENT(label), &px, &py, &pw, &ph, ATK_XY_WINDOW);
  EXPECT_EQ(px - x, 0);
  EXPECT_EQ(py - y, 40);
  EXPECT_EQ(pw, 100);
  EXPECT_EQ(ph, 30);
  g_object_unref(label);
}

TEST_F(AccessibleFacesTest, ChangesAreAnnouncedAndAValueReadsAsARange) {
  AtkObject* accessible = thing->get_accessible()->gobj();
  int added = 0, removed = 0, nameChanges = 0;
  // The signal detail keeps additions apart from removals. The leading + turns the lambda into a
  // plain function pointer, which G_CALLBACK needs, so the counter travels as user data instead of
  // a capture.
  g_signal_connect(accessible, "children-changed::add",
                   G_CALLBACK(+[](AtkObject*, guint, gpointer, int* count) { ++*count; }), &added);
  g_signal_connect(accessible, "children-changed::remove",
                   G_CALLBACK(+[](AtkObject*, guint, gpointer, int* count) { ++*count; }),
                   &removed);

  DrawnAccessibleFace face;
  face.role = ATK_ROLE_PROGRESS_BAR;
  face.name = "Downloading";
  // 40 is the current value and 100 the upper limit; the string is returned beside the number when
  // both are read together.
  face.value = DrawnAccessibleValue{40, 0, 100, "40 %"};
  face.parts = {{ATK_ROLE_LABEL, "12 / 240", "", {}}};
  setDrawnAccessibleFace(*thing, face);
  EXPECT_EQ(added, 1);

  gdouble current = 0;
  gchar* text = nullptr;
  atk_value_get_value_and_text(ATK_VALUE(accessible), &current, &text);
  EXPECT_EQ(current, 40);
  EXPECT_STREQ(text, "40 %");
  g_free(text);
  // The range is a boxed value owned by the caller, so it is released with atk_range_free and not
  // g_object_unref.
  AtkRange* range = atk_value_get_range(ATK_VALUE(accessible));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(atk_range_get_upper_limit(range), 100);
  atk_range_free(range);

  // The same parts with new words: renamed in place, nothing added or removed.
  AtkObject* part = atk_object_ref_accessible_child(accessible, 0);
  g_signal_connect(part, "notify::accessible-name",
                   G_CALLBACK(+[](GObject*, GParamSpec*, int* count) { ++*count; }), &nameChanges);
  face.parts[0].name = "13 / 240";
  setDrawnAccessibleFace(*thing, face);
  EXPECT_EQ(nameChanges, 1);
  EXPECT_EQ(textOf(part), "13 / 240");
  EXPECT_EQ(added, 1);
  EXPECT_EQ(removed, 0);

  // Parts of another kind replace the old ones, which become defunct.
  face.parts = {{ATK_ROLE_PAGE, "Page 1", "Notes", {}}, {ATK_ROLE_PAGE, "Page 2", "", {}}};
  setDrawnAccessibleFace(*thing, face);
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(added, 3);
  EXPECT_TRUE(hasState(part, ATK_STATE_DEFUNCT));
  g_object_unref(part);
  EXPECT_EQ(atk_object_get_n_accessible_children(accessible), 2);
}

TEST_F(AccessibleFacesTest, AnExpensiveFaceIsAskedOnlyOnceAScreenReaderAsked) {
  class LazyThing : public Gtk::DrawingArea {
   public:
    LazyThing() : Glib::ObjectBase("VvTestLazyThing") { installDrawnAccessible(*this); }
  };
  // Stays outside the window: the test needs only its accessible, which nothing has created yet.
  auto lazy = std::make_unique<LazyThing>();
  int asked = 0;
  setDrawnAccessibleSource(*lazy, [&asked] {
    ++asked;
    DrawnAccessibleFace face;
    // The name carries the call count, so reading it tells which answer is in use.
    face.name = "Page " + std::to_string(asked);
    return face;
  });
  refreshDrawnAccessible(*lazy);
  EXPECT_EQ(asked, 0);
  // Asking for the accessible is what first runs the source; the refresh before it found no
  // accessible to update.
  AtkObject* accessible = lazy->get_accessible()->gobj();
  EXPECT_EQ(asked, 1);
  refreshDrawnAccessible(*lazy);
  EXPECT_STREQ(atk_object_get_name(accessible), "Page 2");
}

TEST_F(AccessibleFacesTest, TraitsAddStatesARoleAndAPressOverTheToolkitAccessible) {
  int presses = 0;
  // Role and press are set before the accessible is asked for and the selected state after it, so
  // traits are tried in both orders.
  setAccessibleRole(*box, ATK_ROLE_PUSH_BUTTON);
  setAccessiblePress(*box, [&presses] { ++presses; });
  AtkObject* accessible = box->get_accessible()->gobj();
  EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_PUSH_BUTTON);
  EXPECT_FALSE(hasState(accessible, ATK_STATE_SELECTED));
  int stateChanges = 0;
  g_signal_connect(accessible, "state-change",
                   G_CALLBACK(+[](AtkObject*, gchar*, gboolean, int* count) { ++*count; }),
                   &stateChanges);
  setAccessibleState(*box, ATK_STATE_SELECTED, true);
  EXPECT_TRUE(hasState(accessible, ATK_STATE_SELECTED));
  EXPECT_EQ(stateChanges, 1);
  setAccessibleState(*box, ATK_STATE_SELECTED, true);  // no change, no announcement
  EXPECT_EQ(stateChanges, 1);

  ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(accessible)), 1);
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(accessible), 0), "press");
  EXPECT_TRUE(atk_action_do_action(ATK_ACTION(accessible), 0));
  EXPECT_EQ(presses, 0);  // after the answer, from the main loop
  test::runPending();
  EXPECT_EQ(presses, 1);

  // A toolkit button keeps its own click and gains the expanded state.
  ExpanderButton expander;
  // Expandable is there from the start, while expanded follows setExpanded.
  AtkObject* button = expander.get_accessible()->gobj();
  EXPECT_TRUE(hasState(button, ATK_STATE_EXPANDABLE));
  EXPECT_FALSE(hasState(button, ATK_STATE_EXPANDED));
  expander.setExpanded(true);
  EXPECT_TRUE(hasState(button, ATK_STATE_EXPANDED));
  EXPECT_STREQ(atk_action_get_name(ATK_ACTION(button), 0), "click");
}

}  // namespace
}  // namespace vv
