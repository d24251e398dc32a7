#include "pdf/engine/mupdf_context.h"

#include <atomic>
#include <thread>

#include "pdf/api/pdf_open_error.h"

namespace vv::mupdf {
namespace {

// MuPDF asks for its locks by number and takes them around every allocation, reference count and
// glyph cache look-up, for a few dozen instructions each: a sleeping mutex made the workers spend
// more time in the kernel waking each other than drawing. These spin briefly, then yield the core.
// Each lock has a cache line of its own, so that taking one does not move the others.
// RenderContexts do without them.
class alignas(64) SpinLock {
 public:
  void lock() {
    for (int spins = 0; flag_.exchange(true, std::memory_order_acquire); ++spins) {
      while (flag_.load(std::memory_order_relaxed)) {
        if (++spins < 64) {
          __builtin_ia32_pause();
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
  void unlock() { flag_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> flag_{false};
};

struct LockSet {
  SpinLock locks[FZ_LOCK_MAX];
  fz_locks_context context{this, lockOne, unlockOne};

  static void lockOne(void* set, int lock) { static_cast<LockSet*>(set)->locks[lock].lock(); }
  static void unlockOne(void* set, int lock) { static_cast<LockSet*>(set)->locks[lock].unlock(); }
};

// MuPDF prints warnings and errors to stderr by default; ours reach the caller as exceptions.
void ignoreMessage(void*, const char*) {}

void silence(fz_context* ctx) {
  fz_set_warning_callback(ctx, ignoreMessage, nullptr);
  fz_set_error_callback(ctx, ignoreMessage, nullptr);
}

// `ctx` once `prepare` has run on it, or null (and `ctx` dropped) when it or `prepare` failed.
fz_context* prepared(fz_context* ctx, void (*prepare)(fz_context*)) {
  if (!ctx) return nullptr;
  int failed = 0;
  fz_try(ctx) {
    prepare(ctx);
  }
  fz_catch(ctx) {
    failed = 1;
  }
  if (failed) {
    fz_drop_context(ctx);
    return nullptr;
  }
  silence(ctx);
  return ctx;
}

std::once_flag gInitOnce;
std::mutex gCloneMutex;  // the base context itself is not for concurrent use
std::atomic<fz_context*> gBase{nullptr};
std::size_t gRenderStoreBytes = 0;  // written before gBase is published

// The calling thread's clone. A plain pointer, so it stays usable while other thread-local objects
// are destroyed at thread exit; the guard drops the clone when its thread ends, and a later
// call (a document released by another thread-local's destructor) makes a fresh one.
thread_local fz_context* tContext = nullptr;

struct ThreadContextGuard {
  ~ThreadContextGuard() {
    if (tContext) fz_drop_context(tContext);
    tContext = nullptr;
  }
};

thread_local ThreadContextGuard tGuard;

thread_local std::shared_ptr<RenderContext> tRenderContext;

}  // namespace

void initializeBaseContext(std::size_t storeBytes, std::size_t renderStoreBytes) {
  std::call_once(gInitOnce, [storeBytes, renderStoreBytes] {
    gRenderStoreBytes = renderStoreBytes;
    // The base context and its locks are never dropped: clones on other threads may outlive any
    // owner.
    auto* locks = new LockSet;
    gBase.store(prepared(fz_new_context(nullptr, &locks->context, storeBytes),
                         fz_register_document_handlers));
  });
  if (!gBase.load()) throw PdfError("The PDF engine could not be started.");
}

bool isBaseContextReady() {
  return gBase.load() != nullptr;
}

fz_context* threadContext() {
  if (tContext) return tContext;
  fz_context* base = gBase.load();
  if (!base) throw PdfError("The PDF engine is not initialised.");
  fz_context* clone;
  {
    std::lock_guard lock(gCloneMutex);
    clone = fz_clone_context(base);
  }
  if (!clone) throw PdfError("The PDF engine could not prepare a thread.");
  silence(clone);
  tContext = clone;
  (void)&tGuard;  // odr-use, so that the guard exists on this thread
  return clone;
}

std::shared_ptr<RenderContext> RenderContext::ofThisThread() {
  if (tRenderContext) return tRenderContext;
  if (!gBase.load()) throw PdfError("The PDF engine is not initialised.");
  // No locks: RenderContext::use keeps its uses apart. No document handlers either: its
  // documents are opened from streams as PDF.
  fz_context* context = fz_new_context(nullptr, nullptr, gRenderStoreBytes);
  if (!context) throw PdfError("The PDF engine could not prepare a thread.");
  silence(context);
  tRenderContext.reset(new RenderContext(context));
  return tRenderContext;
}

void RenderContext::drop(std::function<void(fz_context*)> release) {
  {
    std::lock_guard lock(pendingMutex_);
    pending_.push_back(std::move(release));
    hasPending_.store(true);
  }
  dropPending();
}

void RenderContext::dropPending() {
  // A holder checks the flag after giving the context back, so a release queued while the
  // try fails is never left behind: either this thread gets the context, or the holder sees it.
  while (hasPending_.load()) {
    std::unique_lock context(mutex_, std::try_to_lock);
    if (!context.owns_lock()) return;
    std::vector<std::function<void(fz_context*)>> releases;
    {
      std::lock_guard lock(pendingMutex_);
      releases.swap(pending_);
      hasPending_.store(false);
    }
    for (auto& release : releases) release(context_);
  }
}

// Runs once the owning thread has ended and nothing made here is left.
RenderContext::~RenderContext() {
  for (auto& release : pending_) release(context_);
  fz_drop_context(context_);
}

}  // namespace vv::mupdf
