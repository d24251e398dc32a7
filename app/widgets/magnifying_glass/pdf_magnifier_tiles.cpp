/*
 * Turns the lens's document rectangle into whole-pixel page regions at the render scale, and such
 * a region back into the layout rectangle it covers.
 */
#include "app/widgets/magnifying_glass/pdf_magnifier_tiles.h"

#include <algorithm>
#include <cmath>

namespace vv {

std::vector<PdfMagnifierTile> pdfMagnifierTiles(const Rect& documentRect,
                                                const std::vector<Rect>& pageRects, double scale) {
  std::vector<PdfMagnifierTile> tiles;
  if (!std::isfinite(scale) || scale <= 0) return tiles;
  for (size_t i = 0; i < pageRects.size(); ++i) {
    const Rect& page = pageRects[i];
    const bool overlaps = page.right() > documentRect.left() && page.left() < documentRect.right() &&
                          page.bottom() > documentRect.top() && page.top() < documentRect.bottom();
    if (!overlaps) continue;
    const double left = std::max(page.left(), documentRect.left());
    const double top = std::max(page.top(), documentRect.top());
    const double right = std::min(page.right(), documentRect.right());
    const double bottom = std::min(page.bottom(), documentRect.bottom());
    // Rounds outwards so that no edge is lost. For a page at 100, a lens from 110.3 to 160.3 and
    // scale 2, the offsets 20.6 and 120.6 become 20 and 121, a width of 101.
    const int x = static_cast<int>(std::floor((left - page.left()) * scale));
    const int y = static_cast<int>(std::floor((top - page.top()) * scale));
    const double fullWidth = page.width * scale;
    const double fullHeight = page.height * scale;
    // Rounding must not pass the page's last pixel. The inner max keeps the upper bound from
    // falling below x, for which std::clamp is undefined.
    const int pixelRight = std::clamp(static_cast<int>(std::ceil((right - page.left()) * scale)), x,
                                      std::max(x, static_cast<int>(std::ceil(fullWidth))));
    const int pixelBottom =
        std::clamp(static_cast<int>(std::ceil((bottom - page.top()) * scale)), y,
                   std::max(y, static_cast<int>(std::ceil(fullHeight))));
    const int width = pixelRight - x;
    const int height = pixelBottom - y;
    if (width <= 0 || height <= 0) continue;
    tiles.push_back({static_cast<int>(i), x, y, width, height, fullWidth, fullHeight});
  }
  return tiles;
}

Rect pdfMagnifierTileRect(const PdfMagnifierTile& tile, const Rect& pageRect) {
  // The scale is recovered from the tile itself, so tiles of different scales can be placed alike:
  // 1200 pixels over 600 units gives 2, and x = 20 lies 10 units into the page.
  const double a = tile.fullWidth / pageRect.width;
  const double b = tile.fullHeight / pageRect.height;
  return {pageRect.left() + tile.x / a, pageRect.top() + tile.y / b, tile.width / a,
          tile.height / b};
}

}  // namespace vv
