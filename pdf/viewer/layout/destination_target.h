#pragma once
// Where an explicit destination puts the view: the zoom and the document point at the top left.
// GTK-free.

#include "base/geometry.h"
#include "pdf/api/pdf_destination.h"

namespace vv {

struct PdfViewTarget {
  double zoom = 1;
  Point origin;  // document point at the top left of the view
  bool operator==(const PdfViewTarget&) const = default;
};

// `pageRect` is the destination page in the document, `pageSize` its size in points; `zoom`,
// `origin` and `viewSize` describe the view now. Fits leave `padding` document units around
// what they fit (8 on each side by default). XYZ puts (left, top) at the top left, keeping
// the zoom when it has none and the current left when it has no left.
PdfViewTarget pdfDestinationTarget(const PdfDestination& destination, const Rect& pageRect,
                                   Size pageSize, double zoom, Point origin, Size viewSize,
                                   double padding = 8);

}  // namespace vv
