/*
 * Turns a GDK key event into a KeyEvent in three parts: the type comes from the repeat tracker,
 * the key from the key value and keymap, the modifiers from the state bits. A key value is tried
 * first as a named key, then as a printable character, and lastly gets an id in the toolkit plane.
 * The label provider reverses that last step to find a name for such an id.
 */
#include "app/shortcuts/gtk/gdk_key_ids.h"

#include <string>
#include <unordered_map>

namespace vv {
namespace {

namespace k = LogicalKeys;

// Several GDK values may share one key: Page Up on the keypad with Num Lock off equals the main
// Page Up, and Super equals Meta. Keypad digits, operators and Enter keep ids of their own. The
// map is built on first use and deliberately never freed, so it stays valid during static
// destruction.
const std::unordered_map<guint, LogicalKey>& namedKeys() {
  static const auto* keys = [] {
    auto* map = new std::unordered_map<guint, LogicalKey>{
        {GDK_KEY_BackSpace, k::backspace},
        {GDK_KEY_Tab, k::tab},
        {GDK_KEY_ISO_Left_Tab, k::tab},  // Shift+Tab
        {GDK_KEY_KP_Tab, k::tab},
        {GDK_KEY_Return, k::enter},
        {GDK_KEY_ISO_Enter, k::enter},
        {GDK_KEY_Escape, k::escape},
        {GDK_KEY_space, k::space},
        {GDK_KEY_KP_Space, k::space},
        {GDK_KEY_Delete, k::del},
        {GDK_KEY_KP_Delete, k::del},
        {GDK_KEY_Insert, k::insert},
        {GDK_KEY_KP_Insert, k::insert},
        {GDK_KEY_Down, k::arrowDown},
        {GDK_KEY_KP_Down, k::arrowDown},
        {GDK_KEY_Left, k::arrowLeft},
        {GDK_KEY_KP_Left, k::arrowLeft},
        {GDK_KEY_Right, k::arrowRight},
        {GDK_KEY_KP_Right, k::arrowRight},
        {GDK_KEY_Up, k::arrowUp},
        {GDK_KEY_KP_Up, k::arrowUp},
        {GDK_KEY_End, k::end},
        {GDK_KEY_KP_End, k::end},
        {GDK_KEY_Home, k::home},
        {GDK_KEY_KP_Home, k::home},
        {GDK_KEY_Page_Down, k::pageDown},
        {GDK_KEY_KP_Page_Down, k::pageDown},
        {GDK_KEY_Page_Up, k::pageUp},
        {GDK_KEY_KP_Page_Up, k::pageUp},
        {GDK_KEY_Menu, k::contextMenu},
        {GDK_KEY_Pause, k::pause},
        {GDK_KEY_Print, k::printScreen},
        {GDK_KEY_Num_Lock, k::numLock},
        {GDK_KEY_Scroll_Lock, k::scrollLock},
        {GDK_KEY_Caps_Lock, k::capsLock},
        {GDK_KEY_ISO_Level3_Shift, k::altGraph},
        {GDK_KEY_Shift_L, k::shiftLeft},
        {GDK_KEY_Shift_R, k::shiftRight},
        {GDK_KEY_Control_L, k::controlLeft},
        {GDK_KEY_Control_R, k::controlRight},
        {GDK_KEY_Alt_L, k::altLeft},
        {GDK_KEY_Alt_R, k::altRight},
        {GDK_KEY_Meta_L, k::metaLeft},
        {GDK_KEY_Meta_R, k::metaRight},
        {GDK_KEY_Super_L, k::metaLeft},
        {GDK_KEY_Super_R, k::metaRight},
        {GDK_KEY_KP_Enter, k::numpadEnter},
        {GDK_KEY_KP_Multiply, k::numpadMultiply},
        {GDK_KEY_KP_Add, k::numpadAdd},
        {GDK_KEY_KP_Separator, k::numpadComma},
        {GDK_KEY_KP_Subtract, k::numpadSubtract},
        {GDK_KEY_KP_Decimal, k::numpadDecimal},
        {GDK_KEY_KP_Divide, k::numpadDivide},
        {GDK_KEY_KP_Equal, k::numpadEqual},
    };
    // GDK numbers the function keys consecutively, as do our ids: n = 5 pairs GDK_KEY_F1 + 4,
    // which is F5, with f(5).
    for (int n = 1; n <= 24; ++n) map->emplace(GDK_KEY_F1 + n - 1, k::f(n));
    for (int d = 0; d <= 9; ++d) map->emplace(GDK_KEY_KP_0 + d, k::numpad(d));
    return map;
  }();
  return *keys;
}

// The lower-case code point of a printable key value, or 0.
gunichar printableCharacter(guint keyval) {
  const gunichar c = gdk_keyval_to_unicode(keyval);
  // Zero means the key value has no character; control characters are refused too, so they never
  // become printable keys.
  if (c == 0 || !g_unichar_isprint(c)) return 0;
  return g_unichar_tolower(c);
}

}  // namespace

LogicalKey logicalKeyFromGdk(guint keyval, guint16 hardwareKeycode, gint group, GdkKeymap* keymap) {
  const auto& named = namedKeys();
  // Named keys go first because GDK also gives some of them a character: keypad 5 would otherwise
  // become the plain key "5".
  if (auto it = named.find(keyval); it != named.end()) return it->second;

  if (gunichar c = printableCharacter(keyval)) {
    // The character the key types without Shift, so that Shift+1 stays the key "1".
    guint unshifted = 0;
    // Asks the keymap what the same physical key gives with no modifiers in the active layout
    // group. On a US layout Shift+1 arrives as "!" (0x21) and comes back as "1" (0x31). If there
    // is no keymap, keycode or printable result, the lower-cased character stands.
    if (keymap != nullptr && hardwareKeycode != 0 &&
        gdk_keymap_translate_keyboard_state(keymap, hardwareKeycode, GdkModifierType(0), group,
                                            &unshifted, nullptr, nullptr, nullptr)) {
      if (gunichar base = printableCharacter(unshifted)) c = base;
    }
    return k::character(c);
  }
  // For example, the media key value 0x1008ff14 becomes 0x151008ff14.
  return LogicalKey(LogicalKey::kToolkitPlane + keyval);
}

KeyboardModifiers modifiersFromGdkState(guint state) {
  // Super may show up as its own virtual bit or as Mod4, the bit it usually has under X11, so
  // either one counts.
  return KeyboardModifiers{.meta = (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) != 0,
                           .control = (state & GDK_CONTROL_MASK) != 0,
                           .alt = (state & GDK_MOD1_MASK) != 0,
                           .shift = (state & GDK_SHIFT_MASK) != 0};
}

KeyEvent keyEventFromGdk(const GdkEventKey& event, KeyRepeatTracker& tracker) {
  GdkKeymap* keymap = nullptr;
  // The keymap belongs to the display the event came from; an event without a window falls back to
  // the default display, and with no display the keymap stays null, which logicalKeyFromGdk
  // accepts.
  if (event.window != nullptr) {
    keymap = gdk_keymap_get_for_display(gdk_window_get_display(event.window));
  } else if (GdkDisplay* display = gdk_display_get_default()) {
    keymap = gdk_keymap_get_for_display(display);
  }
  // Tracked by hardware keycode, since the key value of one physical key can change between press
  // and release when Shift changes. Each event must be translated only once: a second translation
  // of the same press would report a repeat.
  const KeyEventType type = event.type == GDK_KEY_RELEASE ? tracker.release(event.hardware_keycode)
                                                          : tracker.press(event.hardware_keycode);
  return KeyEvent{type,
                  logicalKeyFromGdk(event.keyval, event.hardware_keycode, event.group, keymap),
                  modifiersFromGdkState(event.state)};
}

void installGdkKeyLabels() {
  LogicalKey::setToolkitLabelProvider([](LogicalKey::Id keyId) -> std::string {
    // Undoes the addition made in logicalKeyFromGdk; a key value GDK has no name for gives the
    // empty label.
    const char* name = gdk_keyval_name(static_cast<guint>(keyId - LogicalKey::kToolkitPlane));
    return name != nullptr ? name : "";
  });
}

}  // namespace vv
