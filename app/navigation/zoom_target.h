#pragma once
// What the zoom popover drives: a PDF viewer (PdfZoomTarget) or, where there is one, a web view.

#include <sigc++/sigc++.h>

#include <functional>
#include <string>
#include <vector>

#include "base/future.h"

namespace vv {

// One fit choice of the popover.
struct ZoomFit {
  std::string label;
  std::string tooltip;
  double zoom = 1.0;
  std::function<Future<Unit>()> apply;
};

class ZoomTarget {
 public:
  virtual ~ZoomTarget() = default;
  virtual bool isReady() const = 0;
  virtual double zoom() const = 0;
  virtual double minZoom() const = 0;
  virtual double maxZoom() const = 0;
  virtual std::vector<ZoomFit> fits() const = 0;
  virtual Future<Unit> setZoom(double zoom) = 0;
  // Called whenever any of the above may have changed.
  virtual sigc::connection addListener(sigc::slot<void()> listener) = 0;
};

}  // namespace vv
