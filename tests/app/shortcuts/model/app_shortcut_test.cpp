/*
 * Checks a shortcut as a value made of one key and four modifier flags: comparing and hashing it,
 * showing it as text, storing it as JSON and taking it from a key event. Reading JSON and reading
 * key events both give an optional, which is empty when the input cannot be a shortcut. Labels
 * depend on the platform passed in, while the stored form holds the numeric key id and no label
 * text.
 */
#include "app/shortcuts/app_shortcut.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace vv {
namespace {

namespace k = LogicalKeys;
using json = nlohmann::ordered_json;

const AppShortcut kCtrlQ(k::character('q'), {.control = true});

TEST(AppShortcut, EqualityAndHashCoverTheKeyAndAllFourFlags) {
  const AppShortcut a(k::character('a'), {.alt = true});
  EXPECT_EQ(a, AppShortcut(k::character('a'), {.alt = true}));
  EXPECT_NE(a, AppShortcut(k::character('a'), {.alt = true, .shift = true}));
  EXPECT_NE(a, AppShortcut(k::character('b'), {.alt = true}));
  EXPECT_NE(a, AppShortcut(k::character('a'), {.meta = true, .alt = true}));
  // Two equal values must collapse to one entry, which needs equal hashes as well as operator==.
  std::unordered_set<AppShortcut> set{a, AppShortcut(k::character('a'), {.alt = true})};
  EXPECT_EQ(set.size(), 1u);
}

struct LabelCase {
  AppShortcut shortcut;
  std::optional<TargetPlatform> platform;
  const char* label;
};

TEST(AppShortcut, LabelsPerPlatform) {
  const AppShortcut superAltK(k::character('k'), {.meta = true, .alt = true});
  // Without a platform the Super+Alt+K case reads as it does on Linux; Windows changes just the
  // name of the meta key. The macOS and iOS rows use symbols with no plus signs and put ⌘ last,
  // whereas the text form puts Super right after Ctrl.
  const LabelCase cases[] = {
      {kCtrlQ, std::nullopt, "Ctrl+Q"},
      {AppShortcut(k::character('a'), {.alt = true, .shift = true}), std::nullopt, "Alt+Shift+A"},
      {AppShortcut(k::arrowDown, {.control = true, .shift = true}), std::nullopt, "Ctrl+Shift+↓"},
      {AppShortcut(k::space, {.shift = true}), std::nullopt, "Shift+Space"},
      {superAltK, std::nullopt, "Super+Alt+K"},
      {superAltK, TargetPlatform::linux_, "Super+Alt+K"},
      {superAltK, TargetPlatform::windows, "Win+Alt+K"},
      {superAltK, TargetPlatform::macOS, "⌥⌘K"},
      {AppShortcut(k::character('k'), {.meta = true, .control = true, .alt = true, .shift = true}),
       TargetPlatform::iOS, "⌃⌥⇧⌘K"},
      {AppShortcut(k::character('k'), {.meta = true, .control = true, .alt = true, .shift = true}),
       std::nullopt, "Ctrl+Super+Alt+Shift+K"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.shortcut.label(c.platform), c.label);
  // The debug text uses the symbol form, although label() gives "Ctrl+Q" for the same shortcut.
  EXPECT_EQ(kCtrlQ.toString(), "AppShortcut(⌃Q)");
}

TEST(AppShortcut, KeyLabelsUseSpecialNamesThenTheUpperCasedToolkitLabel) {
  // Insert and numpad 1 have no special name, so their toolkit labels appear in capitals.
  // Upper-casing must reach beyond ASCII (é becomes É), and a key id without a label shows as "?".
  const std::pair<LogicalKey, const char*> cases[] = {
      {k::arrowLeft, "←"},       {k::arrowRight, "→"},     {k::arrowUp, "↑"},
      {k::arrowDown, "↓"},       {k::space, "Space"},      {k::escape, "Esc"},
      {k::enter, "Enter"},       {k::tab, "Tab"},          {k::backspace, "Backspace"},
      {k::del, "Delete"},        {k::pageUp, "Page Up"},   {k::pageDown, "Page Down"},
      {k::home, "Home"},         {k::end, "End"},          {k::f(5), "F5"},
      {k::f(24), "F24"},         {k::insert, "INSERT"},    {k::numpad(1), "NUMPAD 1"},
      {k::character(0xe9), "É"}, {k::character(','), ","}, {LogicalKey(0x7fffffffff), "?"},
  };
  for (const auto& [key, label] : cases) EXPECT_EQ(AppShortcut(key).label(), label);
}

TEST(AppShortcut, StoredFormHoldsTheKeyIdAndOnlyTheSetFlags) {
  // Comparing the dumped text fixes the field order as well as the content. The key is the
  // character's code, 113 for q, and flags that are off are left out instead of being written as
  // false.
  EXPECT_EQ(kCtrlQ.toJson().dump(), R"({"key":113,"control":true})");
  EXPECT_EQ(AppShortcut::fromJson(kCtrlQ.toJson()), kCtrlQ);
  const AppShortcut all(k::f(3), {.meta = true, .control = true, .alt = true, .shift = true});
  EXPECT_EQ(all.toJson().dump(),
            R"({"key":4294969347,"meta":true,"control":true,"alt":true,"shift":true})");
  EXPECT_EQ(AppShortcut::fromJson(all.toJson()), all);
}

TEST(AppShortcut, FromJsonRefusesWhatIsNotAnObjectWithAnIntegerKey) {
  // A fractional key is refused, not cut down to 113, and a numeric string is not converted.
  const char* refused[] = {R"({"key":"113","control":true})",
                           R"([113])",
                           R"({"control":true})",
                           R"({"key":113.5})",
                           R"("Ctrl+Q")",
                           "null"};
  for (const char* text : refused)
    EXPECT_EQ(AppShortcut::fromJson(json::parse(text)), std::nullopt) << text;
}

TEST(AppShortcut, FromJsonSetsAFlagOnlyForTheBooleanTrue) {
  // A flag of the wrong type does not make the whole shortcut invalid; it counts as not set. Here
  // 1 and "true" are ignored, so key 97 with control alone remains, which is Ctrl+A.
  auto shortcut = AppShortcut::fromJson(
      json::parse(R"({"key":97,"shift":1,"alt":"true","meta":false,"control":true})"));
  ASSERT_TRUE(shortcut);
  EXPECT_EQ(*shortcut, AppShortcut(k::character('a'), {.control = true}));
}

TEST(AppShortcut, FromJsonKeepsAnUnknownKeyId) {
  // The id needs 40 bits, so storing it in a 32-bit integer would lose part of it. It is kept even
  // though there is no label for it.
  auto shortcut = AppShortcut::fromJson(json::parse(R"({"key":1099511627775,"alt":true})"));
  ASSERT_TRUE(shortcut);
  EXPECT_EQ(shortcut->key().keyId(), 1099511627775);
  EXPECT_EQ(shortcut->label(), "Alt+?");
}

TEST(AppShortcut, FromKeyEventTakesOnlyKeyDownsOfNonModifierKeys) {
  const KeyboardModifiers ctrlShift{.control = true, .shift = true};
  EXPECT_EQ(AppShortcut::fromKeyEvent({KeyEventType::down, k::character('t'), ctrlShift}),
            AppShortcut(k::character('t'), ctrlShift));
  EXPECT_EQ(AppShortcut::fromKeyEvent({KeyEventType::up, k::character('t'), ctrlShift}),
            std::nullopt);
  // A held key yields nothing after its first event, since a repeat is not accepted as a key down.
  EXPECT_EQ(AppShortcut::fromKeyEvent({KeyEventType::repeat, k::character('t'), ctrlShift}),
            std::nullopt);
  // Covers the generic modifier keys as well as their left and right variants. A modifier pressed
  // alone must not become a shortcut, even when the event already carries a modifier flag.
  for (LogicalKey modifier :
       {k::shift, k::shiftLeft, k::shiftRight, k::control, k::controlLeft, k::controlRight, k::alt,
        k::altLeft, k::altRight, k::meta, k::metaLeft, k::metaRight, k::capsLock, k::fn}) {
    EXPECT_EQ(AppShortcut::fromKeyEvent({KeyEventType::down, modifier, {.shift = true}}),
              std::nullopt)
        << modifier.keyLabel();
  }
}

}  // namespace
}  // namespace vv
