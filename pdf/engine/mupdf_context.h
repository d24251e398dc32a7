#pragma once
// MuPDF contexts. One shared base context per process holds a resource store and locks used by
// every thread: each thread that calls MuPDF works through its own clone of it, made on first use
// and dropped when the thread ends. Renders run apart from it, in each thread's RenderContext.

#include <mupdf/fitz.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vv::mupdf {

// Creates the shared base context once; later calls do nothing. Each thread's RenderContext gets
// a store of `renderStoreBytes`. Throws PdfError when MuPDF cannot start.
void initializeBaseContext(std::size_t storeBytes, std::size_t renderStoreBytes);
bool isBaseContextReady();

// The calling thread's clone of the shared context. Throws PdfError before initialisation.
fz_context* threadContext();

// A MuPDF context with a store and glyph cache of its own, for one thread's renders. In a context
// shared by all threads, drawing takes MuPDF's allocation lock for every glyph drawn, and that
// lock's cache line moved between the cores at each one: the workers together spent more time
// than one alone. This context has no MuPDF locks at all; each use of it is one call of `use`,
// which excludes the others. Its thread uses it for the whole of a render; another thread only to
// drop what it made (documents, recorded pages), through `drop`, which never waits for a render.
class RenderContext {
 public:
  // The calling thread's, made on first use and kept while anything made in it lives. Throws
  // PdfError before initialisation or when MuPDF cannot make it.
  static std::shared_ptr<RenderContext> ofThisThread();

  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // Runs `work` with the context, alone, waiting while another use runs.
  template <class Work>
  decltype(auto) use(Work&& work) {
    // Declared first, so it runs once the lock is given back.
    struct DropAfterwards {
      RenderContext& owner;
      ~DropAfterwards() {
        if (owner.hasPending_.load()) owner.dropPending();
      }
    } afterwards{*this};
    std::lock_guard lock(mutex_);
    return work(context_);
  }

  // Runs `release` with the context: at once when the context is free, otherwise by the thread
  // using it as soon as its use ends. Never waits, so a thread closing a document is not held up
  // for the length of another thread's render.
  void drop(std::function<void(fz_context*)> release);

 private:
  explicit RenderContext(fz_context* context) : context_(context) {}

  // Runs the pending releases unless another thread holds the context (it runs them itself).
  void dropPending();

  std::recursive_mutex mutex_;  // recursive: releasing a recorded page within a use is safe
  fz_context* const context_;
  std::mutex pendingMutex_;
  std::vector<std::function<void(fz_context*)>> pending_;
  std::atomic<bool> hasPending_{false};
};

}  // namespace vv::mupdf
