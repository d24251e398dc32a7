/*
 * Reads annotations, outline items and destinations from raw PDF objects into plain structs. The
 * public readers wrap MuPDF calls in fz_try and turn a thrown error into a return value plus a
 * filled CallError, while the helpers let errors pass up to them. MuPDF throws by longjmp, which
 * skips C++ destructors, so the code inside the try blocks uses plain pointers and structs. Output
 * structs are expected freshly initialized, since fields that are not found are left as they were.
 */
#include "pdf/engine/pdf_objects.h"

#include <cstdio>
#include <cstring>

namespace vv::mupdf {
namespace {

// Call only from fz_catch, while the context still holds the error. The message is copied, and cut
// if too long, because the context reuses its own buffer.
void capture(fz_context* ctx, CallError* error) {
  error->code = fz_caught(ctx);
  std::snprintf(error->message, sizeof error->message, "%s", fz_caught_message(ctx));
}

// The following helpers may throw (fz_throw); they run inside the callers' fz_try.

// A destination in any of its forms: array, name or string (named), or a dictionary with /D.
void readDestinationInto(fz_context* ctx, pdf_document* doc, pdf_obj* dest, RawDestination* out) {
  // Each pass unwraps one layer: a name may lead to a dictionary, whose /D is the array, and the
  // third pass then stops. The limit of 8 ends chains that refer back to themselves.
  for (int depth = 0; depth < 8 && dest; ++depth) {
    if (pdf_is_name(ctx, dest) || pdf_is_string(ctx, dest)) {
      dest = pdf_lookup_dest(ctx, doc, dest);
    } else if (pdf_is_dict(ctx, dest)) {
      dest = pdf_dict_get(ctx, dest, PDF_NAME(D));
    } else {
      break;
    }
  }
  // Also catches a null destination and a chain still unresolved after the last pass; pageIndex
  // then keeps its -1.
  if (!pdf_is_array(ctx, dest) || pdf_array_len(ctx, dest) < 1) return;

  pdf_obj* page = pdf_array_get(ctx, dest, 0);
  if (pdf_is_int(ctx, page)) {
    out->pageIndex = pdf_to_int(ctx, page);  // a page number instead of a page, as some files do
  } else if (pdf_is_dict(ctx, page)) {
    out->pageIndex = pdf_lookup_page_number(ctx, doc, page);
  }
  // Page entries of other types arrive here with the initial -1 and leave the same way.
  if (out->pageIndex < 0 || out->pageIndex >= pdf_count_pages(ctx, doc)) {
    out->pageIndex = -1;
    return;
  }
  pdf_obj* command = pdf_array_get(ctx, dest, 1);
  if (pdf_is_name(ctx, command)) {
    std::snprintf(out->command, sizeof out->command, "%s", pdf_to_name(ctx, command));
  }
  int count = pdf_array_len(ctx, dest) - 2;
  // For [page /XYZ 10 700 null] the length is 5 and the count 3: params become 10, 700, 0 and
  // present 1, 1, 0. An array holding only the page gives -1, raised to 0. The upper bound matches
  // the size of params.
  out->paramCount = count < 0 ? 0 : (count > 4 ? 4 : count);
  for (int i = 0; i < out->paramCount; ++i) {
    pdf_obj* value = pdf_array_get(ctx, dest, i + 2);
    // Keeps a null entry distinct from a written 0, as both store 0 in params.
    out->present[i] = pdf_is_number(ctx, value) ? 1 : 0;
    out->params[i] = out->present[i] ? pdf_to_real(ctx, value) : 0;
  }
}

// Other action kinds leave the link with no page and no address.
void readAction(fz_context* ctx, pdf_document* doc, pdf_obj* action, RawLink* link) {
  pdf_obj* kind = pdf_dict_get(ctx, action, PDF_NAME(S));
  if (pdf_name_eq(ctx, kind, PDF_NAME(GoTo))) {
    readDestinationInto(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)), &link->dest);
  } else if (pdf_name_eq(ctx, kind, PDF_NAME(URI))) {
    link->uri = pdf_dict_get_text_string(ctx, action, PDF_NAME(URI));
  }
}

}  // namespace

pdf_document* asPdf(fz_context* ctx, fz_document* doc) {
  // Null when the document is not a PDF.
  return pdf_specifics(ctx, doc);
}

int countAnnotations(fz_context* ctx, pdf_document* doc, int page, CallError* error) {
  int count = -1;
  // fz_try is built on setjmp, so a local changed inside it needs fz_var to keep a defined value
  // after a throw.
  fz_var(count);
  fz_try(ctx) {
    pdf_obj* pageObject = pdf_lookup_page_obj(ctx, doc, page);
    // A page without /Annots counts as 0, not as a failure.
    count = pdf_array_len(ctx, pdf_dict_get(ctx, pageObject, PDF_NAME(Annots)));
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return -1;
  }
  return count;
}

int readLink(fz_context* ctx, pdf_document* doc, int page, int index, RawLink* link,
             CallError* error) {
  fz_try(ctx) {
    pdf_obj* pageObject = pdf_lookup_page_obj(ctx, doc, page);
    pdf_obj* annot = pdf_array_get(ctx, pdf_dict_get(ctx, pageObject, PDF_NAME(Annots)), index);
    pdf_obj* rect = pdf_dict_get(ctx, annot, PDF_NAME(Rect));
    // Other annotations, and links without a rectangle, still return 0 but leave isLink at 0.
    if (pdf_name_eq(ctx, pdf_dict_get(ctx, annot, PDF_NAME(Subtype)), PDF_NAME(Link)) && rect) {
      link->isLink = 1;
      fz_rect mediabox;
      fz_matrix userToDisplay;
      pdf_page_obj_transform(ctx, pageObject, &mediabox, &userToDisplay);
      // The rectangle is stored in PDF user space; the transform applies the page's rotation and
      // box offset.
      link->rect = fz_transform_rect(pdf_to_rect(ctx, rect), userToDisplay);
      pdf_obj* dest = pdf_dict_get(ctx, annot, PDF_NAME(Dest));
      // A direct destination takes precedence; the action is read only without one.
      if (dest) {
        readDestinationInto(ctx, doc, dest, &link->dest);
      } else {
        readAction(ctx, doc, pdf_dict_get(ctx, annot, PDF_NAME(A)), link);
      }
    }
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return -1;
  }
  return 0;
}

pdf_obj* firstOutlineItem(fz_context* ctx, pdf_document* doc, CallError* error) {
  pdf_obj* first = nullptr;
  fz_var(first);
  fz_try(ctx) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root));
    // A lookup in a missing dictionary yields null, so a document without an outline returns null
    // with no error captured.
    first = pdf_dict_get(ctx, pdf_dict_get(ctx, root, PDF_NAME(Outlines)), PDF_NAME(First));
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return nullptr;
  }
  return first;
}

int readOutlineItem(fz_context* ctx, pdf_document* doc, pdf_obj* item, RawOutlineItem* out,
                    CallError* error) {
  fz_try(ctx) {
    out->title = pdf_dict_get_text_string(ctx, item, PDF_NAME(Title));
    out->first = pdf_dict_get(ctx, item, PDF_NAME(First));
    out->next = pdf_dict_get(ctx, item, PDF_NAME(Next));
    pdf_obj* dest = pdf_dict_get(ctx, item, PDF_NAME(Dest));
    if (dest) {
      readDestinationInto(ctx, doc, dest, &out->dest);
    } else {
      pdf_obj* action = pdf_dict_get(ctx, item, PDF_NAME(A));
      // Only GoTo is followed; items with other actions keep their title but lead nowhere.
      if (pdf_name_eq(ctx, pdf_dict_get(ctx, action, PDF_NAME(S)), PDF_NAME(GoTo))) {
        readDestinationInto(ctx, doc, pdf_dict_get(ctx, action, PDF_NAME(D)), &out->dest);
      }
    }
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return -1;
  }
  return 0;
}

int readNamedDestination(fz_context* ctx, pdf_document* doc, const char* name, RawDestination* dest,
                         CallError* error) {
  pdf_obj* needle = nullptr;
  fz_var(needle);
  fz_try(ctx) {
    // The name is wrapped as a PDF string so that the first pass of readDestinationInto looks it
    // up.
    needle = pdf_new_text_string(ctx, name);
    readDestinationInto(ctx, doc, needle, dest);
  }
  // Runs on success and on a throw alike, so the string is dropped before the catch block returns.
  // Dropping null, when creation itself failed, does nothing.
  fz_always(ctx) {
    pdf_drop_obj(ctx, needle);
  }
  fz_catch(ctx) {
    capture(ctx, error);
    return -1;
  }
  return 0;
}

int objectNumber(fz_context* ctx, pdf_obj* obj) {
  // Gives 0 for an object that is not an indirect reference, so such items cannot be told apart by
  // number.
  return pdf_to_num(ctx, obj);
}

}  // namespace vv::mupdf
