#pragma once
// Owning pointers for MuPDF objects: each drops its object through the current thread's context,
// so a resource may be released on any thread and on every path, exceptions included.

#include <mupdf/fitz.h>

#include <memory>

#include "pdf/engine/mupdf_context.h"

namespace vv::mupdf {

template <class T, void (*Drop)(fz_context*, T*)>
struct Dropper {
  void operator()(T* object) const noexcept { Drop(threadContext(), object); }
};

using DocumentPtr = std::unique_ptr<fz_document, Dropper<fz_document, fz_drop_document>>;
using StreamPtr = std::unique_ptr<fz_stream, Dropper<fz_stream, fz_drop_stream>>;
using PagePtr = std::unique_ptr<fz_page, Dropper<fz_page, fz_drop_page>>;
using DisplayListPtr =
    std::unique_ptr<fz_display_list, Dropper<fz_display_list, fz_drop_display_list>>;
using StextPagePtr = std::unique_ptr<fz_stext_page, Dropper<fz_stext_page, fz_drop_stext_page>>;

// Display lists are shared between the cache and the renders that use them.
inline std::shared_ptr<fz_display_list> shareDisplayList(fz_display_list* list) {
  return std::shared_ptr<fz_display_list>(list, Dropper<fz_display_list, fz_drop_display_list>{});
}

}  // namespace vv::mupdf
