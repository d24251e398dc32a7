/*
 * Turns a page rectangle, a visible area and a quantised scale into render requests, and maps a
 * rendered region back into document units. Scales pass through an integer key, so a tile's key
 * and its pixels derive from the same rounded value. Requests carry the unrounded full page size,
 * while their pixel edges are cut off at the rounded-up one.
 */
#include "pdf/viewer/render/tile_grid.h"

#include <algorithm>
#include <cmath>

namespace vv {

// A scale of 1.5 becomes 1536. The lower bound of 1 keeps tiny scales from becoming a zero that
// later divisions or sizes would rest on.
ScaleKey scaleKeyOf(double scale) {
  return static_cast<ScaleKey>(std::max<long>(1, std::lround(scale * 1024)));
}

double scaleOfKey(ScaleKey key) { return key / 1024.0; }

Rect tileDocumentRect(const PdfRenderRequest& r, const Rect& pageRect) {
  if (r.fullWidth <= 0 || r.fullHeight <= 0) return {};
  // These are pixels per document unit. A page 600 wide rendered at a full width of 1200 gives 2,
  // so a tile at x 512 starts 256 units from the page's left edge.
  const double a = r.fullWidth / pageRect.width, b = r.fullHeight / pageRect.height;
  return {pageRect.left() + r.x / a, pageRect.top() + r.y / b, r.width / a, r.height / b};
}

std::vector<TileSpec> pageTilesIn(int pageIndex, const Rect& pageRect, const Rect& area,
                                  ScaleKey scaleKey) {
  std::vector<TileSpec> tiles;
  const Rect shown = pageRect.intersect(area);
  if (shown.isEmpty()) return tiles;
  const double s = scaleOfKey(scaleKey);
  const double fullWidth = pageRect.width * s, fullHeight = pageRect.height * s;
  const int pixelWidth = static_cast<int>(std::ceil(fullWidth));
  const int pixelHeight = static_cast<int>(std::ceil(fullHeight));
  if (pixelWidth <= 0 || pixelHeight <= 0) return tiles;
  // The first pixel is rounded down and the end pixel up, so partly covered pixels count. The
  // clamps keep at least one pixel inside the page, however thin the visible strip is.
  const int x0 = std::clamp(static_cast<int>(std::floor((shown.left() - pageRect.left()) * s)), 0,
                            pixelWidth - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor((shown.top() - pageRect.top()) * s)), 0,
                            pixelHeight - 1);
  const int x1 = std::clamp(static_cast<int>(std::ceil((shown.right() - pageRect.left()) * s)),
                            x0 + 1, pixelWidth);
  const int y1 = std::clamp(static_cast<int>(std::ceil((shown.bottom() - pageRect.top()) * s)),
                            y0 + 1, pixelHeight);
  // The end pixel is exclusive, hence the minus one: an area ending at pixel 512 needs only column
  // 0. A 600 × 800 pixel page shown whole gives columns 0 to 1 and rows 0 to 1, with the last
  // column 88 wide and the last row 288 high.
  for (int row = y0 / kTileSize; row <= (y1 - 1) / kTileSize; ++row) {
    for (int column = x0 / kTileSize; column <= (x1 - 1) / kTileSize; ++column) {
      const int x = column * kTileSize, y = row * kTileSize;
      tiles.push_back({{pageIndex, scaleKey, column, row},
                       {pageIndex, x, y, std::min(kTileSize, pixelWidth - x),
                        std::min(kTileSize, pixelHeight - y), fullWidth, fullHeight}});
    }
  }
  return tiles;
}

std::optional<TileSpec> pagePreview(int pageIndex, const Rect& pageRect, ScaleKey scale) {
  const double longer = std::max(pageRect.width, pageRect.height);
  if (longer <= 0) return std::nullopt;
  // A 512 × 768 page gives a scale of 0.5, key 512, and a preview of 256 × 384 pixels. At a wanted
  // key of 512 or less there is no preview.
  const ScaleKey previewKey = scaleKeyOf(kPreviewPixels / longer);
  if (previewKey >= scale) return std::nullopt;
  const double s = scaleOfKey(previewKey);
  const double fullWidth = pageRect.width * s, fullHeight = pageRect.height * s;
  const int width = std::max(1, static_cast<int>(std::ceil(fullWidth)));
  const int height = std::max(1, static_cast<int>(std::ceil(fullHeight)));
  return TileSpec{{pageIndex, previewKey, -1, -1},
                  {pageIndex, 0, 0, width, height, fullWidth, fullHeight}};
}

}  // namespace vv
