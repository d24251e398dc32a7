#pragma once
// How pages are cut into tiles for rendering. A page at render scale s is a picture of
// ceil(width·s) × ceil(height·s) pixels (s = zoom × the window's scale factor, quantised so that
// nearby zooms share their tiles); it is cut into squares of kTileSize pixels. A preview is the
// whole page at a small scale, shown scaled while the sharp tiles render. GTK-free.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "pdf/api/pdf_render.h"

namespace vv {

inline constexpr int kTileSize = 512;
// Previews fit the page's longer side into this many pixels.
inline constexpr int kPreviewPixels = 384;

// A render scale in 1/1024 steps.
using ScaleKey = int32_t;
ScaleKey scaleKeyOf(double scale);
double scaleOfKey(ScaleKey key);

struct TileKey {
  int page = 0;  // from 0
  ScaleKey scale = 0;
  int column = 0;  // -1 for a preview
  int row = 0;
  bool isPreview() const { return column < 0; }
  bool operator==(const TileKey&) const = default;
};

struct TileKeyHash {
  size_t operator()(const TileKey& key) const {
    uint64_t h = static_cast<uint32_t>(key.page);
    h = h * 1000003u ^ static_cast<uint32_t>(key.scale);
    h = h * 1000003u ^ static_cast<uint32_t>(key.column);
    h = h * 1000003u ^ static_cast<uint32_t>(key.row);
    return std::hash<uint64_t>()(h);
  }
};

struct TileSpec {
  TileKey key;
  PdfRenderRequest request;
};

// Where a rendered region sits in the document when its page is at `pageRect`.
Rect tileDocumentRect(const PdfRenderRequest& request, const Rect& pageRect);

// The tiles of page `pageIndex` (at `pageRect`) that `area` (document units) touches, at `scale`,
// row by row.
std::vector<TileSpec> pageTilesIn(int pageIndex, const Rect& pageRect, const Rect& area,
                                  ScaleKey scale);

// The preview of a page, or none when the sharp tiles at `scale` are no larger than a preview.
std::optional<TileSpec> pagePreview(int pageIndex, const Rect& pageRect, ScaleKey scale);

}  // namespace vv
