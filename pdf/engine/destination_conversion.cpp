#include "pdf/engine/destination_conversion.h"

#include <cmath>
#include <optional>
#include <utility>

namespace vv::mupdf {
namespace {

using Param = std::optional<double>;

Param present(double value) { return std::isnan(value) ? Param{} : Param{value}; }

// A point of which either coordinate may be missing (NaN). Pages turn by multiples of 90°, so
// each user-space coordinate depends on one displayed coordinate only.
struct UserPoint {
  Param x, y;
};

UserPoint toUser(double x, double y, fz_matrix m) {
  if (m.b == 0 && m.c == 0) return {present(m.a * x + m.e), present(m.d * y + m.f)};
  return {present(m.c * y + m.e), present(m.b * x + m.f)};
}

}  // namespace

PdfDestination toPdfDestination(const fz_link_dest& dest, int pageNumber, fz_matrix displayToUser) {
  UserPoint topLeft = toUser(dest.x, dest.y, displayToUser);
  switch (dest.type) {
    case FZ_LINK_DEST_XYZ: {
      // Zoom 0 and a missing zoom both keep the reader's zoom.
      Param zoom = std::isnan(dest.zoom) || dest.zoom == 0 ? Param{} : Param{dest.zoom / 100.0};
      return PdfDestination::xyz(pageNumber, topLeft.x, topLeft.y, zoom);
    }
    case FZ_LINK_DEST_FIT:
      return PdfDestination::make(pageNumber, PdfDestinationCommand::fit);
    case FZ_LINK_DEST_FIT_B:
      return PdfDestination::make(pageNumber, PdfDestinationCommand::fitB);
    case FZ_LINK_DEST_FIT_H:
      return PdfDestination::make(pageNumber, PdfDestinationCommand::fitH, {topLeft.y});
    case FZ_LINK_DEST_FIT_BH:
      return PdfDestination::make(pageNumber, PdfDestinationCommand::fitBH, {topLeft.y});
    case FZ_LINK_DEST_FIT_V:
      return PdfDestination::make(pageNumber, PdfDestinationCommand::fitV, {topLeft.x});
    case FZ_LINK_DEST_FIT_BV:
      return PdfDestination::make(pageNumber, PdfDestinationCommand::fitBV, {topLeft.x});
    case FZ_LINK_DEST_FIT_R: {
      UserPoint a = topLeft;
      UserPoint b = toUser(dest.x + dest.w, dest.y + dest.h, displayToUser);
      // A turned page may swap the corners; PDF order is left, bottom, right, top.
      Param left = a.x, right = b.x, bottom = b.y, top = a.y;
      if (a.x && b.x && *a.x > *b.x) std::swap(left, right);
      if (a.y && b.y && *b.y > *a.y) std::swap(bottom, top);
      return PdfDestination::make(pageNumber, PdfDestinationCommand::fitR,
                                  {left, bottom, right, top});
    }
  }
  return PdfDestination::make(pageNumber, PdfDestinationCommand::unknown);
}

}  // namespace vv::mupdf
