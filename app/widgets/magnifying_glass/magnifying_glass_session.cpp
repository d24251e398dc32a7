/*
 * Creates the session on the first instance() call and looks up remembered tips, giving none for a
 * placement never set.
 */
#include "app/widgets/magnifying_glass/magnifying_glass_session.h"

namespace vv {

MagnifyingGlassSession& MagnifyingGlassSession::instance() {
  static MagnifyingGlassSession session;
  return session;
}

std::optional<Point> MagnifyingGlassSession::tip(int placementKey) const {
  auto found = tips_.find(placementKey);
  if (found == tips_.end()) return std::nullopt;
  return found->second;
}

}  // namespace vv
