/*
 * Derives equality and hash from the same text id and the blocked flag, so equal notices hash
 * alike, as unordered containers require.
 */
#include "app/controllers/shortcuts/shortcut_update_notice.h"

namespace vv {

std::string ShortcutUpdateNotice::id() const {
  return action_.id() + "|" + otherAction_.id() + "|" + shortcut_.toJson().dump();
}

bool ShortcutUpdateNotice::operator==(const ShortcutUpdateNotice& other) const {
  return blocked_ == other.blocked_ && id() == other.id();
}

size_t ShortcutUpdateNotice::hash() const {
  return std::hash<std::string>()(id()) * 31 + (blocked_ ? 1 : 0);
}

}  // namespace vv
