/*
 * Builds the accessible face of the book afresh from the viewer's current viewport whenever it is
 * asked for. The canvas gets a callback as its source, and two of the viewer's signals prompt a
 * refresh.
 */
#include "app/pages/embedded_pdf/pdf_page_reading.h"

namespace vv {

DrawnAccessibleFace pdfReadingFace(PdfViewer& viewer, const std::string& documentName) {
  DrawnAccessibleFace face;
  face.role = ATK_ROLE_DOCUMENT_FRAME;
  face.name = documentName;
  // A viewer that is not ready yields the named document without parts.
  if (!viewer.isReady()) return face;
  const PdfViewport& viewport = viewer.viewport();
  const Rect visible = viewport.visibleRect();
  const auto& pages = viewport.layout().pageRects;
  for (size_t i = 0; i < pages.size(); ++i) {
    // Pages out of view are skipped before readingText is called, so their texts are not requested
    // here.
    if (pages[i].intersect(visible).isEmpty()) continue;
    const int page = static_cast<int>(i);
    face.parts.push_back({ATK_ROLE_PAGE, "Page " + std::to_string(page + 1),
                          viewer.readingText(page).value_or(""),
                          viewport.documentToView(pages[i])});
  }
  return face;
}

void letScreenReadersReadPages(PdfViewer& viewer, std::string documentName) {
  Gtk::Widget& canvas = viewer.canvas();
  installDrawnAccessible(canvas);
  setDrawnAccessibleSource(canvas, [&viewer, documentName = std::move(documentName)] {
    return pdfReadingFace(viewer, documentName);
  });
  // Both signals end with the viewer, and so with what they refer to.
  viewer.signalChanged().connect([&canvas] { refreshDrawnAccessible(canvas); });
  viewer.signalPageResourcesArrived().connect([&canvas] { refreshDrawnAccessible(canvas); });
}

}  // namespace vv
