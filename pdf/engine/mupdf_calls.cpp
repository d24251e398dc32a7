/*
 * Wraps fallible MuPDF calls for opening a stream, querying a document, recording a page, drawing
 * it and extracting its text. MuPDF raises errors by longjmp, so locals assigned inside a try
 * block and read after it are marked with fz_var to keep their values. A page loaded here is
 * dropped before return, whether the call succeeded or failed, while a returned object belongs to
 * the caller.
 */
#include "pdf/engine/mupdf_calls.h"

#include <mupdf/pdf.h>

#include <cstdio>

namespace vv::mupdf {
namespace {

// Copies the message because the context reuses its storage for later errors. Text beyond 255
// characters is cut off.
void capture(fz_context* ctx, CallError* error) {
  error->code = fz_caught(ctx);
  std::snprintf(error->message, sizeof error->message, "%s", fz_caught_message(ctx));
}

}  // namespace

fz_document* openPdfDocumentFromStream(fz_context* ctx, fz_stream* stream, CallError* error) {
  pdf_document* doc = nullptr;
  fz_var(doc);
  fz_try(ctx) {
    doc = pdf_open_document_with_stream(ctx, stream);
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return nullptr;
  }
  // Opening as PDF directly needs no registered document handlers, which RenderContext relies on.
  return &doc->super;
}

fz_stream* newStream(fz_context* ctx, void* state, fz_stream_next_fn* next, fz_stream_seek_fn* seek,
                     fz_stream_drop_fn* drop, CallError* error) {
  fz_stream* stream = nullptr;
  fz_var(stream);
  fz_try(ctx) {
    stream = fz_new_stream(ctx, state, next, drop);
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return nullptr;
  }
  // fz_new_stream takes no seek function, so it is set before anyone reads the stream.
  stream->seek = seek;
  return stream;
}

int needsPassword(fz_context* ctx, fz_document* doc, CallError* error) {
  int result = -1;
  fz_var(result);
  fz_try(ctx) {
    result = fz_needs_password(ctx, doc) ? 1 : 0;
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return -1;
  }
  return result;
}

int countPages(fz_context* ctx, fz_document* doc, CallError* error) {
  int count = -1;
  fz_var(count);
  fz_try(ctx) {
    count = fz_count_pages(ctx, doc);
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return -1;
  }
  return count;
}

int boundPage(fz_context* ctx, fz_document* doc, int page, fz_rect* bounds, CallError* error) {
  fz_page* loaded = nullptr;
  fz_var(loaded);
  fz_try(ctx) {
    loaded = fz_load_page(ctx, doc, page);
    *bounds = fz_bound_page(ctx, loaded);
  }
  fz_always(ctx) {
    fz_drop_page(ctx, loaded);
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return -1;
  }
  return 0;
}

fz_display_list* newPageDisplayList(fz_context* ctx, fz_document* doc, int page, CallError* error) {
  fz_page* loaded = nullptr;
  fz_display_list* list = nullptr;
  fz_var(loaded);
  fz_var(list);
  fz_try(ctx) {
    loaded = fz_load_page(ctx, doc, page);
    // Contents, annotations and widgets, as fz_run_page draws them.
    list = fz_new_display_list_from_page(ctx, loaded);
  }
  fz_always(ctx) {
    fz_drop_page(ctx, loaded);
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return nullptr;
  }
  return list;
}

int renderDisplayList(fz_context* ctx, fz_display_list* list, fz_matrix ctm, fz_irect area,
                      unsigned char* samples, fz_cookie* cookie, CallError* error) {
  fz_pixmap* pixmap = nullptr;
  fz_device* device = nullptr;
  fz_var(pixmap);
  fz_var(device);
  fz_try(ctx) {
    // BGR with alpha is cairo's ARGB32 on little-endian machines; MuPDF premultiplies alpha.
    pixmap = fz_new_pixmap_with_bbox_and_data(ctx, fz_device_bgr(ctx), area, nullptr, 1, samples);
    fz_clear_pixmap_with_value(ctx, pixmap, 0xff);
    // The identity matrix here leaves `ctm` to be applied once, by the run below. The pixmap keeps
    // the origin of `area`: with x0 = 256, the first sample of a row is device x 256.
    device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_display_list(ctx, list, device, ctm, fz_rect_from_irect(area), cookie);
    fz_close_device(ctx, device);
  }
  fz_always(ctx) {
    fz_drop_device(ctx, device);
    fz_drop_pixmap(ctx, pixmap);
  }
  fz_catch(ctx) {
    if (fz_caught(ctx) == FZ_ERROR_ABORT) return 1;
    capture(ctx, error);
    return -1;
  }
  // An abort can also end the run without an error, leaving the pixels incomplete, so the cookie
  // is checked here too.
  return cookie && cookie->abort ? 1 : 0;
}

fz_stext_page* newStextPage(fz_context* ctx, fz_display_list* list, CallError* error) {
  fz_stext_page* page = nullptr;
  fz_var(page);
  fz_stext_options options{};
  // With ligatures preserved, an "ffi" glyph can stay one character, U+FB03, instead of becoming
  // three.
  options.flags = FZ_STEXT_PRESERVE_LIGATURES | FZ_STEXT_MEDIABOX_CLIP;
  fz_try(ctx) {
    page = fz_new_stext_page_from_display_list(ctx, list, &options);
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return nullptr;
  }
  return page;
}

}  // namespace vv::mupdf
