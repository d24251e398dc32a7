#pragma once
// From MuPDF's resolved link destination (displayed page space, zoom in percent) to an explicit
// PDF destination (user space, zoom as a factor, parameters in PDF array order).

#include <mupdf/fitz.h>

#include "pdf/api/pdf_destination.h"

namespace vv::mupdf {

// `pageNumber` counts from 1; `displayToUser` is the page's transform from displayed to user space.
PdfDestination toPdfDestination(const fz_link_dest& dest, int pageNumber, fz_matrix displayToUser);

}  // namespace vv::mupdf
