#pragma once
// What pages and controllers receive of a book's viewer holder: the one viewer controller of the
// book for the whole run, serialised programmatic navigation, and the book's shared observables.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/change_notifier.h"
#include "base/future.h"
#include "pdf/api/pdf_outline_node.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

class PdfTextSearcherHandle;
class PdfDocument;  // the document the viewer has loaded (pdf/api/pdf_document.h)

// Fires after a programmatic page navigation has settled.
class PageSettledNotifier : public ChangeNotifier {
 public:
  void notify() { notifyListeners(); }
};

// Fires whenever the holder's navigation-in-flight flag changes.
class NavigationInFlightNotifier : public ChangeNotifier {
 public:
  void notify() { notifyListeners(); }
};

using PdfTextSearcherNotifier = ValueNotifier<std::shared_ptr<PdfTextSearcherHandle>>;
// The viewer's reference to its loaded document, or none.
using PdfDocumentRef = std::shared_ptr<PdfDocument>;
using PdfDocumentRefNotifier = ValueNotifier<PdfDocumentRef>;
using PdfOutline = std::shared_ptr<const std::vector<PdfOutlineNode>>;
using PdfOutlineNotifier = ValueNotifier<PdfOutline>;

class PdfViewerControllerHolding {
 public:
  virtual ~PdfViewerControllerHolding() = default;

  virtual PdfViewerController& controller() const = 0;
  virtual PageSettledNotifier& pageSettled() = 0;
  virtual bool navigationInFlight() const = 0;
  virtual NavigationInFlightNotifier& navigationInFlightChanged() = 0;
  virtual PdfTextSearcherNotifier& textSearcherListenable() = 0;
  virtual std::shared_ptr<PdfTextSearcherHandle> textSearcher() const = 0;
  virtual PdfDocumentRefNotifier& documentRef() = 0;
  virtual PdfOutlineNotifier& outline() = 0;

  // Runs `action` unless another serialised navigation is in flight, in which case the request is
  // dropped (not queued). Completes with whether the action ran; fails when the action failed
  // (the in-flight flag is cleared first either way).
  virtual Future<bool> runSerializedNavigation(std::function<Future<Unit>()> action) = 0;
  virtual void notifyPageSettled() = 0;
  // Disposes the current searcher when `searcher` differs from it, then publishes `searcher`.
  virtual void replaceTextSearcher(std::shared_ptr<PdfTextSearcherHandle> searcher) = 0;
  virtual void replaceDocumentRef(PdfDocumentRef ref) = 0;
  // Publishes an unmodifiable copy of the nodes, or none.
  virtual void replaceOutline(std::optional<std::vector<PdfOutlineNode>> nodes) = 0;

  // `notifyPageSettled` as a callback value.
  std::function<void()> notifyPageSettledCallback() {
    return [this] { notifyPageSettled(); };
  }
};

}  // namespace vv
