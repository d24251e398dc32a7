#pragma once
// The PDF parts of the application's start-up.

namespace vv {

// Starts the PDF engine once, early in start-up. The engine has no warning suppression and no
// process-wide access gate, so both start-up options stay off by construction. Throws PdfError
// when MuPDF cannot start.
void initializePdfEngineForStartup();

// Makes the books' holders create GTK viewer controllers; call before the first holder is used.
void installPdfViewerControllerFactory();

}  // namespace vv
