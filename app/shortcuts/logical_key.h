#pragma once
// Logical keys: what a key means, independent of where it sits on the keyboard.
//
// A key is its numeric id. Printable keys use the code point of their unshifted character (the
// letter a is 0x61); named keys use the ids below. Keys of the windowing system that have no id of
// their own here live in the plane `kToolkitPlane` (toolkit key value added to the plane), so a key
// recorded once keeps its id across runs. Ids are stored in the preferences, so they never change.

#include <cstdint>
#include <functional>
#include <string>

namespace vv {

class LogicalKey {
 public:
  using Id = int64_t;

  // Keys of the windowing system without an id of their own: plane + the toolkit's key value.
  static constexpr Id kToolkitPlane = 0x1500000000;

  constexpr explicit LogicalKey(Id keyId) : keyId_(keyId) {}

  constexpr Id keyId() const { return keyId_; }

  // Looks the key up by id. An id nobody knows still yields a key with that id (its label is "").
  static constexpr LogicalKey findKeyByKeyId(Id keyId) { return LogicalKey(keyId); }

  // The toolkit's label: the character of a printable key, a name such as "Page Up" or "F5" for a
  // named key, the label supplied by the toolkit label provider for keys of the toolkit plane, and
  // the empty text for ids nobody knows.
  std::string keyLabel() const;

  constexpr bool operator==(const LogicalKey&) const = default;

  // The view layer installs a provider for the labels of keys in the toolkit plane; without one
  // those keys have the empty label. Called on the UI thread only.
  using ToolkitLabelProvider = std::function<std::string(Id keyId)>;
  static void setToolkitLabelProvider(ToolkitLabelProvider provider);

 private:
  Id keyId_;
};

// The named keys this program knows by id.
namespace LogicalKeys {
inline constexpr LogicalKey backspace{0x100000008};
inline constexpr LogicalKey tab{0x100000009};
inline constexpr LogicalKey enter{0x10000000d};
inline constexpr LogicalKey escape{0x10000001b};
inline constexpr LogicalKey space{0x20};
inline constexpr LogicalKey del{0x10000007f};
inline constexpr LogicalKey altGraph{0x100000103};
inline constexpr LogicalKey capsLock{0x100000104};
inline constexpr LogicalKey fn{0x100000106};
inline constexpr LogicalKey numLock{0x10000010a};
inline constexpr LogicalKey scrollLock{0x10000010c};
inline constexpr LogicalKey arrowDown{0x100000301};
inline constexpr LogicalKey arrowLeft{0x100000302};
inline constexpr LogicalKey arrowRight{0x100000303};
inline constexpr LogicalKey arrowUp{0x100000304};
inline constexpr LogicalKey end{0x100000305};
inline constexpr LogicalKey home{0x100000306};
inline constexpr LogicalKey pageDown{0x100000307};
inline constexpr LogicalKey pageUp{0x100000308};
inline constexpr LogicalKey insert{0x100000407};
inline constexpr LogicalKey contextMenu{0x100000505};
inline constexpr LogicalKey pause{0x100000509};
inline constexpr LogicalKey printScreen{0x100000608};

// F1 is f(1), F24 is f(24).
constexpr LogicalKey f(int number) {
  return LogicalKey(0x100000800 + number);
}

inline constexpr LogicalKey controlLeft{0x200000100};
inline constexpr LogicalKey controlRight{0x200000101};
inline constexpr LogicalKey shiftLeft{0x200000102};
inline constexpr LogicalKey shiftRight{0x200000103};
inline constexpr LogicalKey altLeft{0x200000104};
inline constexpr LogicalKey altRight{0x200000105};
inline constexpr LogicalKey metaLeft{0x200000106};
inline constexpr LogicalKey metaRight{0x200000107};
inline constexpr LogicalKey control{0x2000001f0};
inline constexpr LogicalKey shift{0x2000001f2};
inline constexpr LogicalKey alt{0x2000001f4};
inline constexpr LogicalKey meta{0x2000001f6};

inline constexpr LogicalKey numpadEnter{0x20000020d};
inline constexpr LogicalKey numpadMultiply{0x20000022a};
inline constexpr LogicalKey numpadAdd{0x20000022b};
inline constexpr LogicalKey numpadComma{0x20000022c};
inline constexpr LogicalKey numpadSubtract{0x20000022d};
inline constexpr LogicalKey numpadDecimal{0x20000022e};
inline constexpr LogicalKey numpadDivide{0x20000022f};
inline constexpr LogicalKey numpadEqual{0x20000023d};
// Numpad 0 is numpad(0), Numpad 9 is numpad(9).
constexpr LogicalKey numpad(int digit) {
  return LogicalKey(0x200000230 + digit);
}

// A printable key by its unshifted character: character('a'), character(',').
constexpr LogicalKey character(char32_t unshifted) {
  return LogicalKey(unshifted);
}
}  // namespace LogicalKeys

}  // namespace vv

template <>
struct std::hash<vv::LogicalKey> {
  size_t operator()(const vv::LogicalKey& key) const noexcept {
    return std::hash<vv::LogicalKey::Id>()(key.keyId());
  }
};
