#pragma once
// A link area of a page and where it leads.

#include <optional>
#include <string>

#include "base/geometry.h"
#include "pdf/api/pdf_destination.h"

namespace vv {

struct PdfLink {
  // Page space: points from the page's top-left corner as displayed, y growing downwards.
  Rect rect;
  // A place inside the document (named destinations already resolved) ...
  std::optional<PdfDestination> destination;
  // ... or an address outside it ("https:", "mailto:", "ftp:", ...). Neither for a link whose
  // target cannot be resolved.
  std::optional<std::string> uri;

  bool operator==(const PdfLink&) const = default;
};

}  // namespace vv
