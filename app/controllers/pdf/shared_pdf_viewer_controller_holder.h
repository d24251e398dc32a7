/*
 * Keeps one book's viewer controller beside the observables that pages watch. The replace methods
 * feed the value notifiers for searcher, document and outline, while serialised navigation drives
 * the in-flight flag and its separate notifier. Accessors hand out references to members, so the
 * holder must outlive its users.
 */
#pragma once
// The one viewer controller and shared observables of a PDF book (see PdfViewerControllerHolding).
// The holder owns its controller; both live until the process ends.

#include <memory>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"

namespace vv {

class SharedPdfViewerControllerHolder final : public PdfViewerControllerHolding {
 public:
  explicit SharedPdfViewerControllerHolder(std::unique_ptr<PdfViewerController> controller);
  SharedPdfViewerControllerHolder(const SharedPdfViewerControllerHolder&) = delete;
  SharedPdfViewerControllerHolder& operator=(const SharedPdfViewerControllerHolder&) = delete;

  PdfViewerController& controller() const override { return *controller_; }
  PageSettledNotifier& pageSettled() override { return pageSettled_; }
  bool navigationInFlight() const override { return navigationInFlight_; }
  NavigationInFlightNotifier& navigationInFlightChanged() override {
    return navigationInFlightChanged_;
  }
  PdfTextSearcherNotifier& textSearcherListenable() override { return textSearcher_; }
  std::shared_ptr<PdfTextSearcherHandle> textSearcher() const override {
    return textSearcher_.value();
  }
  PdfDocumentRefNotifier& documentRef() override { return documentRef_; }
  PdfOutlineNotifier& outline() override { return outline_; }

  Future<bool> runSerializedNavigation(std::function<Future<Unit>()> action) override;
  void notifyPageSettled() override { pageSettled_.notify(); }
  void replaceTextSearcher(std::shared_ptr<PdfTextSearcherHandle> searcher) override;
  void replaceDocumentRef(PdfDocumentRef ref) override;
  void replaceOutline(std::optional<std::vector<PdfOutlineNode>> nodes) override;

 private:
  // Stores the flag before notifying, so listeners that read navigationInFlight() see the new
  // value.
  void setInFlight(bool inFlight);

  std::unique_ptr<PdfViewerController> controller_;
  PageSettledNotifier pageSettled_;
  // Written only through setInFlight after construction; a direct write would leave those waiting
  // for an idle viewer without a signal.
  bool navigationInFlight_ = false;
  NavigationInFlightNotifier navigationInFlightChanged_;
  PdfTextSearcherNotifier textSearcher_;
  PdfDocumentRefNotifier documentRef_;
  // Null means no outline, whereas an empty node list is published as a pointer to an empty
  // vector.
  PdfOutlineNotifier outline_;
};

}  // namespace vv
