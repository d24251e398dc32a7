/*
 * Finds the label of a key from the range its id falls in. Ids below the named plane are code
 * points and are encoded as UTF-8, named keys come from a fixed table, and ids in the toolkit
 * plane are passed to the provider the view layer installed. Whatever matches none of these gets
 * the empty label. The table and the provider are function-local statics, created on first use.
 */
#include "app/shortcuts/logical_key.h"

#include <string_view>
#include <unordered_map>
#include <utility>

namespace vv {
namespace {

// Beginning of the plane of named keys; everything below it is a Unicode code point.
constexpr LogicalKey::Id kUnprintablePlane = 0x100000000;

// Expects a valid code point and checks nothing itself; keyLabel filters with isPrintableCodePoint
// first. The lead byte carries the length and the top bits, each following byte six more bits:
// U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC.
std::string encodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool isPrintableCodePoint(LogicalKey::Id id) {
  // The upper bound is the last Unicode code point, so an id that passes also fits in char32_t
  // without loss.
  if (id < 0x20 || id > 0x10FFFF) return false;
  if (id >= 0x7F && id < 0xA0) return false;       // control characters
  if (id >= 0xD800 && id <= 0xDFFF) return false;  // surrogates
  return true;
}

// The views point at string literals, which live as long as the program, and the map itself is
// never freed. Space is missing on purpose of its id: 0x20 is a code point, so keyLabel never
// looks it up here and its label is a single blank.
const std::unordered_map<LogicalKey::Id, std::string_view>& namedKeyLabels() {
  namespace k = LogicalKeys;
  static const auto* labels = [] {
    auto* map = new std::unordered_map<LogicalKey::Id, std::string_view>{
        {k::backspace.keyId(), "Backspace"},
        {k::tab.keyId(), "Tab"},
        {k::enter.keyId(), "Enter"},
        {k::escape.keyId(), "Escape"},
        {k::del.keyId(), "Delete"},
        {k::altGraph.keyId(), "Alt Graph"},
        {k::capsLock.keyId(), "Caps Lock"},
        {k::fn.keyId(), "Fn"},
        {k::numLock.keyId(), "Num Lock"},
        {k::scrollLock.keyId(), "Scroll Lock"},
        {k::arrowDown.keyId(), "Arrow Down"},
        {k::arrowLeft.keyId(), "Arrow Left"},
        {k::arrowRight.keyId(), "Arrow Right"},
        {k::arrowUp.keyId(), "Arrow Up"},
        {k::end.keyId(), "End"},
        {k::home.keyId(), "Home"},
        {k::pageDown.keyId(), "Page Down"},
        {k::pageUp.keyId(), "Page Up"},
        {k::insert.keyId(), "Insert"},
        {k::contextMenu.keyId(), "Context Menu"},
        {k::pause.keyId(), "Pause"},
        {k::printScreen.keyId(), "Print Screen"},
        {k::controlLeft.keyId(), "Control Left"},
        {k::controlRight.keyId(), "Control Right"},
        {k::shiftLeft.keyId(), "Shift Left"},
        {k::shiftRight.keyId(), "Shift Right"},
        {k::altLeft.keyId(), "Alt Left"},
        {k::altRight.keyId(), "Alt Right"},
        {k::metaLeft.keyId(), "Meta Left"},
        {k::metaRight.keyId(), "Meta Right"},
        {k::control.keyId(), "Control"},
        {k::shift.keyId(), "Shift"},
        {k::alt.keyId(), "Alt"},
        {k::meta.keyId(), "Meta"},
        {k::numpadEnter.keyId(), "Numpad Enter"},
        {k::numpadMultiply.keyId(), "Numpad Multiply"},
        {k::numpadAdd.keyId(), "Numpad Add"},
        {k::numpadComma.keyId(), "Numpad Comma"},
        {k::numpadSubtract.keyId(), "Numpad Subtract"},
        {k::numpadDecimal.keyId(), "Numpad Decimal"},
        {k::numpadDivide.keyId(), "Numpad Divide"},
        {k::numpadEqual.keyId(), "Numpad Equal"},
    };
    static const char* const fLabels[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                          "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                          "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    // The label array starts at 0 while function keys start at 1, so F1 takes fLabels[0] and F24
    // takes fLabels[23]. Both arrays must keep as many entries as their loops visit.
    for (int n = 1; n <= 24; ++n) map->emplace(k::f(n).keyId(), fLabels[n - 1]);
    static const char* const numpadLabels[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3",
                                               "Numpad 4", "Numpad 5", "Numpad 6", "Numpad 7",
                                               "Numpad 8", "Numpad 9"};
    for (int d = 0; d <= 9; ++d) map->emplace(k::numpad(d).keyId(), numpadLabels[d]);
    return map;
  }();
  return *labels;
}

// Holds an empty function until setToolkitLabelProvider is called. Being a local static, it is
// ready even if another file's static initialisation sets it.
LogicalKey::ToolkitLabelProvider& toolkitLabelProvider() {
  static LogicalKey::ToolkitLabelProvider provider;
  return provider;
}

}  // namespace

std::string LogicalKey::keyLabel() const {
  // A code point that is not printable, such as 0x07 or a surrogate, ends here with the empty
  // label and is not looked up further.
  if (keyId_ >= 0 && keyId_ < kUnprintablePlane) {
    return isPrintableCodePoint(keyId_) ? encodeUtf8(static_cast<char32_t>(keyId_)) : std::string();
  }
  const auto& named = namedKeyLabels();
  if (auto it = named.find(keyId_); it != named.end()) return std::string(it->second);
  // Key values are 32 bits wide, which bounds the plane above; the plane's own start, key value 0,
  // is excluded. The provider is tested because calling an empty std::function throws.
  if (keyId_ > kToolkitPlane && keyId_ < kToolkitPlane + 0x100000000 && toolkitLabelProvider()) {
    return toolkitLabelProvider()(keyId_);
  }
  return {};
}

void LogicalKey::setToolkitLabelProvider(ToolkitLabelProvider provider) {
  // Replaces any earlier provider; passing an empty function brings back empty labels for toolkit
  // keys.
  toolkitLabelProvider() = std::move(provider);
}

}  // namespace vv
