/*
 * Checks which key combinations a text field keeps for itself, and that a focus request notifies
 * its listeners and can be taken once.
 */
#include "app/shortcuts/reserved_for_text.h"

#include <gtest/gtest.h>

#include "app/shortcuts/focus_request.h"

namespace vv {
namespace {

namespace k = LogicalKeys;

struct Case {
  AppShortcut shortcut;
  bool reserved;
};

TEST(IsReservedForText, TextKeepsEditingTypingAndClipboardCombinations) {
  const auto c = [](char ch) { return k::character(static_cast<char32_t>(ch)); };
  // The modifiers decide as much as the key does. C is reserved with Control but not with Meta or
  // Alt, K is free with Meta but reserved with Control and Alt together, and Shift alone still
  // counts as typing.
  const Case cases[] = {
      {AppShortcut(c('f'), {.control = true}), false},
      {AppShortcut(c('h'), {.alt = true}), false},
      {AppShortcut(c('k'), {.meta = true}), false},
      {AppShortcut(c('t'), {.control = true, .shift = true}), false},
      {AppShortcut(c('c'), {.control = true}), true},
      {AppShortcut(c('z'), {.control = true, .shift = true}), true},
      {AppShortcut(c('a'), {.shift = true}), true},
      {AppShortcut(k::f(5)), true},
      {AppShortcut(k::home), true},
      {AppShortcut(k::arrowDown, {.control = true, .shift = true}), true},
      {AppShortcut(k::backspace, {.alt = true}), true},
      {AppShortcut(c('k'), {.control = true, .alt = true}), true},
      {AppShortcut(c('c'), {.meta = true}), false},
      {AppShortcut(c('c'), {.alt = true}), false},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(isReservedForText(test.shortcut), test.reserved) << test.shortcut.label();
  }
}

TEST(FocusRequest, ARequestIsConsumedOnce) {
  FocusRequest request;
  int notified = 0;
  request.addListener([&] { ++notified; });
  // Nothing has been requested yet, so there is nothing to consume.
  EXPECT_FALSE(request.consume());
  request.request();
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(request.consume());
  // The first consume() cleared the request; a second taker must not act on it again.
  EXPECT_FALSE(request.consume());
}

}  // namespace
}  // namespace vv
