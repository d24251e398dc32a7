#pragma once
// Lets screen readers read the book: the viewer's canvas becomes a document named after the book
// whose parts are the pages in view, each with its text. The texts are fetched only once a screen
// reader asks, and follow every scroll, zoom and arriving text from then on. UI thread only.

#include <string>

#include "app/toolkit/drawn_accessible.h"
#include "pdf/viewer/pdf_viewer.h"

namespace vv {

// What the viewer shows now: the pages in view with their texts (empty while a text loads, whose
// load this starts).
DrawnAccessibleFace pdfReadingFace(PdfViewer& viewer, const std::string& documentName);

// For the life of `viewer`.
void letScreenReadersReadPages(PdfViewer& viewer, std::string documentName);

}  // namespace vv
