#pragma once
// The zoom popover's view of one book's viewer. Both the controller and the distribution notifier
// must outlive the target (they are the book's process-wide ones).

#include <optional>
#include <vector>

#include "app/models/pdf_page_distribution.h"
#include "app/navigation/zoom_target.h"
#include "base/change_notifier.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

class PdfZoomTarget final : public ZoomTarget {
 public:
  PdfZoomTarget(PdfViewerController& controller,
                ValueNotifier<PdfPageDistribution>& distributionNotifier);
  ~PdfZoomTarget() override;
  PdfZoomTarget(const PdfZoomTarget&) = delete;
  PdfZoomTarget& operator=(const PdfZoomTarget&) = delete;

  bool isReady() const override { return controller_.isReady(); }
  double zoom() const override { return controller_.currentZoom(); }
  // 1.0 while the viewer is not ready.
  double minZoom() const override;
  double maxZoom() const override;
  // Recomputed only when readiness, layout, scales or the current page changed.
  std::vector<ZoomFit> fits() const override;
  Future<Unit> setZoom(double zoom) override;
  // Listeners hear both the viewer and the page-layout notifier.
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return changed_.connect(listener);
  }

 private:
  struct FitKey {
    bool ready;
    PdfPageDistribution distribution;
    std::optional<double> coverScale, minScale, maxScale;
    std::optional<int> pageNumber;
    bool operator==(const FitKey&) const = default;
  };

  FitKey currentKey() const;

  PdfViewerController& controller_;
  ValueNotifier<PdfPageDistribution>& distribution_;
  sigc::signal<void()> changed_;
  sigc::connection controllerConnection_;
  sigc::connection distributionConnection_;
  mutable std::optional<FitKey> cachedKey_;
  mutable std::vector<ZoomFit> cachedFits_;
};

}  // namespace vv
