#pragma once
// From a destination array as written in the PDF to a PdfDestination.

#include <optional>

#include "pdf/api/pdf_destination.h"
#include "pdf/engine/pdf_objects.h"

namespace vv::mupdf {

// None when the destination leads nowhere in the document. Parameters are kept in array order
// and user space; an XYZ zoom of 0, which PDF defines as "unchanged" like null, becomes none.
std::optional<PdfDestination> toPdfDestination(const RawDestination& raw);

}  // namespace vv::mupdf
