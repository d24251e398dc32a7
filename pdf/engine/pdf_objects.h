#pragma once
// Links, outline items and destinations read straight from the PDF objects. MuPDF's own link
// addresses round coordinates and turn an unset zoom into 100 %, so destinations are taken from
// the destination arrays as written. C-style functions in the manner of mupdf_calls.h; call them
// with the document lock held. Strings they return are borrowed from the document and stay valid
// while the lock is held.

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "pdf/engine/mupdf_calls.h"

namespace vv::mupdf {

// A destination array as written, names resolved.
struct RawDestination {
  int pageIndex = -1;  // -1: leads nowhere in this document
  char command[8] = {};
  int paramCount = 0;
  double params[4] = {};
  unsigned char present[4] = {};  // 0 where the entry is null or missing
};

struct RawLink {
  int isLink = 0;       // 0 for annotations that are no links
  fz_rect rect{};       // displayed page space
  RawDestination dest;  // pageIndex >= 0 for an internal destination
  const char* uri = nullptr;
};

struct RawOutlineItem {
  const char* title = nullptr;
  RawDestination dest;
  pdf_obj* first = nullptr;  // first child
  pdf_obj* next = nullptr;   // next sibling
};

pdf_document* asPdf(fz_context* ctx, fz_document* doc);

// The number of annotations of a page, or -1 on failure.
int countAnnotations(fz_context* ctx, pdf_document* doc, int page, CallError* error);
// Reads annotation `index` of a page. 0 on success, -1 on failure.
int readLink(fz_context* ctx, pdf_document* doc, int page, int index, RawLink* link,
             CallError* error);
// The first top-level outline item, or null (also on failure, then error->code is nonzero).
pdf_obj* firstOutlineItem(fz_context* ctx, pdf_document* doc, CallError* error);
int readOutlineItem(fz_context* ctx, pdf_document* doc, pdf_obj* item, RawOutlineItem* out,
                    CallError* error);
// Looks a named destination up. 0 on success (dest->pageIndex < 0 when unknown), -1 on failure.
int readNamedDestination(fz_context* ctx, pdf_document* doc, const char* name, RawDestination* dest,
                         CallError* error);
// Object number of an outline item, to notice cycles in damaged files.
int objectNumber(fz_context* ctx, pdf_obj* obj);

}  // namespace vv::mupdf
