#pragma once
// Asynchronous work of the PDF engine: priorities and the handle that cancels or re-prioritises a
// request. Completion callbacks run on an engine worker thread; a caller with a UI thread posts
// the result there itself.

#include <memory>
#include <string>

namespace vv {

// Queued work runs in this order; within one priority, in the order it was requested.
enum class PdfPriority {
  visible,    // what is on screen now (page tiles, magnifier)
  prefetch,   // pages just outside the view
  thumbnail,  // small renderings for overviews
};

enum class PdfJobStatus { done, cancelled, failed };

// The outcome of an asynchronous request: a value when done, a sentence for the log when failed.
template <class T>
struct PdfResult {
  PdfJobStatus status = PdfJobStatus::failed;
  T value{};
  std::string error;

  bool ok() const { return status == PdfJobStatus::done; }
};

// What a job handle controls; implemented by the engine.
class PdfJobControl {
 public:
  virtual ~PdfJobControl() = default;
  virtual void cancel() = 0;
  virtual void setPriority(PdfPriority priority) = 0;
};

// A request in flight. Copies refer to the same request. Dropping the handle does not cancel the
// request: cancel it explicitly when its result is no longer wanted.
class PdfJobHandle {
 public:
  PdfJobHandle() = default;
  explicit PdfJobHandle(std::shared_ptr<PdfJobControl> control) : control_(std::move(control)) {}

  // A queued request is dropped; a running one is aborted where the engine can. Either way its
  // callback still runs once, reporting the cancellation. Nothing happens after completion.
  // Thread-safe.
  void cancel() const {
    if (control_) control_->cancel();
  }
  // Moves a queued request to another priority; no effect once it runs. Thread-safe.
  void setPriority(PdfPriority priority) const {
    if (control_) control_->setPriority(priority);
  }
  bool isValid() const { return control_ != nullptr; }

 private:
  std::shared_ptr<PdfJobControl> control_;
};

}  // namespace vv
