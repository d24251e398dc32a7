#pragma once
// MuPDF contexts. One base context per process holds the shared resource store and the locks;
// every thread that calls MuPDF works through its own clone of it, made on first use and
// dropped when the thread ends.

#include <mupdf/fitz.h>

#include <cstddef>

namespace vv::mupdf {

// Creates the base context once; later calls do nothing. Throws PdfError when MuPDF cannot start.
void initializeBaseContext(std::size_t storeBytes);
bool isBaseContextReady();

// The calling thread's context. Throws PdfError before initialisation.
fz_context* threadContext();

}  // namespace vv::mupdf
