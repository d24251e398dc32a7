#pragma once
// One entry of a document's table of contents, as the PDF engine delivers it.

#include <optional>
#include <string>
#include <vector>

#include "pdf/api/pdf_destination.h"

namespace vv {

struct PdfOutlineNode {
  std::string title;
  std::optional<PdfDestination> destination;  // none for entries that only group others
  std::vector<PdfOutlineNode> children;
  bool operator==(const PdfOutlineNode&) const = default;
};

}  // namespace vv
