#pragma once
// The engine's only calls into MuPDF that can fail. Each is a small C-style function that runs
// inside fz_try and turns fz_catch into a return value and a CallError; no C++ object with a
// destructor lives across their fz_try blocks. Callers turn failures into exceptions or results.
//
// Functions taking a document must be called with that document's lock held; those taking only a
// display list or a structured-text page may run on any thread in parallel.

#include <mupdf/fitz.h>

namespace vv::mupdf {

// Trivially destructible, so it may live across fz_try.
struct CallError {
  int code = 0;
  char message[256] = {};
};

// Opens a PDF document read from `stream`; the document takes its own reference to it. Null on
// failure.
fz_document* openPdfDocumentFromStream(fz_context* ctx, fz_stream* stream, CallError* error);
// A stream with the given functions over `state`. Null on failure, and `drop` has then released
// the state.
fz_stream* newStream(fz_context* ctx, void* state, fz_stream_next_fn* next, fz_stream_seek_fn* seek,
                     fz_stream_drop_fn* drop, CallError* error);
// 1 when a password is needed, 0 when not, -1 on failure.
int needsPassword(fz_context* ctx, fz_document* doc, CallError* error);
// The number of pages, or -1 on failure.
int countPages(fz_context* ctx, fz_document* doc, CallError* error);
// The page's bounds as displayed (rotation applied). 0 on success, -1 on failure.
int boundPage(fz_context* ctx, fz_document* doc, int page, fz_rect* bounds, CallError* error);
// Records the page with its annotations and form widgets. Null on failure.
fz_display_list* newPageDisplayList(fz_context* ctx, fz_document* doc, int page, CallError* error);

// Draws `list` transformed by `ctm` into `samples`, the BGRA pixels of `area` (premultiplied,
// rows 4 × width bytes), over opaque white. 0 on success, 1 when aborted through the cookie,
// -1 on failure.
int renderDisplayList(fz_context* ctx, fz_display_list* list, fz_matrix ctm, fz_irect area,
                      unsigned char* samples, fz_cookie* cookie, CallError* error);
// Structured text of a recorded page, ligatures kept. Null on failure.
fz_stext_page* newStextPage(fz_context* ctx, fz_display_list* list, CallError* error);

}  // namespace vv::mupdf
