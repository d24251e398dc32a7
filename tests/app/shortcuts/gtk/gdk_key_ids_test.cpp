/*
 * Checks how GDK key values, modifier bits and key events become the toolkit-independent keys that
 * shortcuts are stored and matched with. Most tests call the conversions with plain values and
 * need no display. The last one reads the real keyboard layout, so it needs a display and is
 * skipped when the layout lacks the character. Repeat detection depends on a tracker that the
 * caller keeps between events, so the order of events matters there.
 */
#include "app/shortcuts/gtk/gdk_key_ids.h"

#include <gtest/gtest.h>

#include "app/shortcuts/app_shortcut.h"
#include "support/display_required.h"

namespace vv {
namespace {

namespace k = LogicalKeys;

TEST(GdkKeyIds, NamedKeysAndTheirKeypadTwinsGetTheLogicalIds) {
  // Several key values may share one id: the keypad Down equals the arrow, and ISO_Left_Tab, which
  // Shift+Tab produces, equals Tab. Keypad Enter, digits and plus keep ids of their own.
  const std::pair<guint, LogicalKey> cases[] = {
      {GDK_KEY_Down, k::arrowDown},
      {GDK_KEY_KP_Down, k::arrowDown},
      {GDK_KEY_Left, k::arrowLeft},
      {GDK_KEY_Right, k::arrowRight},
      {GDK_KEY_Up, k::arrowUp},
      {GDK_KEY_End, k::end},
      {GDK_KEY_KP_Home, k::home},
      {GDK_KEY_Page_Down, k::pageDown},
      {GDK_KEY_Page_Up, k::pageUp},
      {GDK_KEY_space, k::space},
      {GDK_KEY_Tab, k::tab},
      {GDK_KEY_ISO_Left_Tab, k::tab},
      {GDK_KEY_Return, k::enter},
      {GDK_KEY_Escape, k::escape},
      {GDK_KEY_BackSpace, k::backspace},
      {GDK_KEY_Delete, k::del},
      {GDK_KEY_Insert, k::insert},
      {GDK_KEY_KP_Enter, k::numpadEnter},
      {GDK_KEY_KP_7, k::numpad(7)},
      {GDK_KEY_KP_Add, k::numpadAdd},
      {GDK_KEY_F1, k::f(1)},
      {GDK_KEY_F24, k::f(24)},
      {GDK_KEY_Shift_L, k::shiftLeft},
      {GDK_KEY_Control_R, k::controlRight},
      {GDK_KEY_Alt_L, k::altLeft},
      {GDK_KEY_Super_L, k::metaLeft},
      {GDK_KEY_Caps_Lock, k::capsLock},
  };
  for (const auto& [keyval, key] : cases) {
    EXPECT_EQ(logicalKeyFromGdk(keyval).keyId(), key.keyId()) << gdk_keyval_name(keyval);
  }
  // The ids the catalogue is written in.
  EXPECT_EQ(logicalKeyFromGdk(GDK_KEY_Down).keyId(), 0x100000301);
  // Written as numbers because comparing with the named constants alone would not notice if both
  // sides changed together.
  EXPECT_EQ(logicalKeyFromGdk(GDK_KEY_F1).keyId(), 0x100000801);
  EXPECT_EQ(logicalKeyFromGdk(GDK_KEY_Escape).keyId(), 0x10000001b);
}

// Upper and lower case share an id, so "a" and "A" both give 0x61 and Shift is carried only by the
// modifiers. This holds beyond ASCII: a capital E with acute gives 0xe9, the lower-case letter.
TEST(GdkKeyIds, PrintableKeysGetTheirLowerCaseCodePoint) {
  const std::pair<guint, LogicalKey::Id> cases[] = {
      {GDK_KEY_a, 0x61},     {GDK_KEY_A, 0x61},     {GDK_KEY_z, 0x7a},
      {GDK_KEY_0, 0x30},     {GDK_KEY_9, 0x39},     {GDK_KEY_minus, 0x2d},
      {GDK_KEY_equal, 0x3d}, {GDK_KEY_comma, 0x2c}, {GDK_KEY_Eacute, 0xe9},
  };
  for (const auto& [keyval, id] : cases) {
    EXPECT_EQ(logicalKeyFromGdk(keyval).keyId(), id) << gdk_keyval_name(keyval);
  }
}

TEST(GdkKeyIds, OtherKeysGetAStableIdThatSurvivesTheStoredForm) {
  // Needed for the label check at the end, since this key has neither a named constant nor a
  // printable character here.
  installGdkKeyLabels();
  const LogicalKey play = logicalKeyFromGdk(GDK_KEY_AudioPlay);
  EXPECT_EQ(play, logicalKeyFromGdk(GDK_KEY_AudioPlay));
  EXPECT_NE(play, logicalKeyFromGdk(GDK_KEY_AudioStop));
  const AppShortcut shortcut(play, {.control = true});
  // Goes through the dumped text rather than the JSON object, so the id must also survive being
  // written and parsed as a number.
  const auto restored =
      AppShortcut::fromJson(nlohmann::ordered_json::parse(shortcut.toJson().dump()));
  ASSERT_TRUE(restored);
  EXPECT_EQ(*restored, shortcut);
  EXPECT_EQ(restored->label(), "Ctrl+AUDIOPLAY");
}

TEST(GdkKeyIds, ModifierStateMapsToTheFourFlags) {
  // Mod1 counts as Alt, and both Super and Mod4 count as meta. Lock bits have to vanish, or
  // shortcuts would stop matching while Caps Lock or Num Lock is on.
  const std::pair<guint, KeyboardModifiers> cases[] = {
      {0, {}},
      {GDK_CONTROL_MASK, {.control = true}},
      {GDK_SHIFT_MASK | GDK_MOD1_MASK, {.alt = true, .shift = true}},
      {GDK_SUPER_MASK, {.meta = true}},
      {GDK_MOD4_MASK | GDK_CONTROL_MASK, {.meta = true, .control = true}},
      {GDK_LOCK_MASK | GDK_MOD2_MASK, {}},  // Caps Lock and Num Lock are no shortcut modifiers
  };
  for (const auto& [state, modifiers] : cases) EXPECT_EQ(modifiersFromGdkState(state), modifiers);
}

// The braces zero every other field, so the event has no window and belongs to group 0.
GdkEventKey keyEvent(GdkEventType type, guint keyval, guint16 keycode, guint state = 0) {
  GdkEventKey event{};
  event.type = type;
  event.keyval = keyval;
  event.hardware_keycode = keycode;
  event.state = state;
  return event;
}

// GDK reports auto-repeat as further presses, so only the tracker can tell a repeat from a first
// press: press, press, release, press gives down, repeat, up, down.
TEST(GdkKeyIds, ASecondPressOfAHeldKeyIsARepeat) {
  KeyRepeatTracker tracker;
  const auto down =
      keyEventFromGdk(keyEvent(GDK_KEY_PRESS, GDK_KEY_equal, 21, GDK_CONTROL_MASK), tracker);
  EXPECT_EQ(down.type, KeyEventType::down);
  EXPECT_EQ(down.key, k::character('='));
  EXPECT_EQ(down.modifiers, KeyboardModifiers{.control = true});
  // Comes without Control and is still a repeat, so a change of modifiers does not make a held key
  // new.
  EXPECT_EQ(keyEventFromGdk(keyEvent(GDK_KEY_PRESS, GDK_KEY_equal, 21), tracker).type,
            KeyEventType::repeat);
  EXPECT_EQ(keyEventFromGdk(keyEvent(GDK_KEY_RELEASE, GDK_KEY_equal, 21), tracker).type,
            KeyEventType::up);
  EXPECT_EQ(keyEventFromGdk(keyEvent(GDK_KEY_PRESS, GDK_KEY_equal, 21), tracker).type,
            KeyEventType::down);
  // The key is still held from the press above. Forgetting it makes the next press a down event,
  // where it would otherwise be a repeat.
  tracker.reset();
  EXPECT_EQ(keyEventFromGdk(keyEvent(GDK_KEY_PRESS, GDK_KEY_equal, 21), tracker).type,
            KeyEventType::down);
}

TEST(GdkKeyIds, ShiftedCharactersMapToTheUnshiftedKeyWithAKeymap) {
  if (!gdk_init_check(nullptr, nullptr)) VV_DISPLAY_MISSING();
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  GdkKeymapKey* entries = nullptr;
  gint count = 0;
  if (!gdk_keymap_get_entries_for_keyval(keymap, GDK_KEY_exclam, &entries, &count) || count == 0)
    GTEST_SKIP() << "the keyboard layout has no '!'";
  // Copied out before the array, which GDK allocated for the caller, is freed.
  const GdkKeymapKey entry = entries[0];
  g_free(entries);
  guint unshifted = 0;
  // Asks the layout what the same key gives with no modifier held. The expected id is computed
  // because it depends on the layout: on a US keyboard "!" sits on the "1" key, so both sides are
  // 0x31.
  gdk_keymap_translate_keyboard_state(keymap, entry.keycode, GdkModifierType(0), entry.group,
                                      &unshifted, nullptr, nullptr, nullptr);
  const LogicalKey key =
      logicalKeyFromGdk(GDK_KEY_exclam, static_cast<guint16>(entry.keycode), entry.group, keymap);
  EXPECT_EQ(key.keyId(),
            static_cast<LogicalKey::Id>(g_unichar_tolower(gdk_keyval_to_unicode(unshifted))));
  // Without this, a conversion that ignored the keymap could pass on a layout where "!" needs no
  // Shift.
  EXPECT_NE(key.keyId(), '!');
}

}  // namespace
}  // namespace vv
