#include "pdf/engine/mupdf_context.h"

#include <atomic>
#include <mutex>

#include "pdf/api/pdf_open_error.h"

namespace vv::mupdf {
namespace {

// MuPDF asks for its own locks by number; they live as long as the process.
std::mutex gLocks[FZ_LOCK_MAX];

void lockMutex(void*, int lock) {
  gLocks[lock].lock();
}
void unlockMutex(void*, int lock) {
  gLocks[lock].unlock();
}

fz_locks_context gLocksContext{nullptr, lockMutex, unlockMutex};

// MuPDF prints warnings and errors to stderr by default; ours reach the caller as exceptions.
void ignoreMessage(void*, const char*) {}

void silence(fz_context* ctx) {
  fz_set_warning_callback(ctx, ignoreMessage, nullptr);
  fz_set_error_callback(ctx, ignoreMessage, nullptr);
}

std::once_flag gInitOnce;
std::mutex gCloneMutex;  // the base context itself is not for concurrent use
std::atomic<fz_context*> gBase{nullptr};

fz_context* newBaseContext(std::size_t storeBytes) {
  fz_context* ctx = fz_new_context(nullptr, &gLocksContext, storeBytes);
  if (!ctx) return nullptr;
  int failed = 0;
  fz_try(ctx) {
    fz_register_document_handlers(ctx);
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

}  // namespace

void initializeBaseContext(std::size_t storeBytes) {
  std::call_once(gInitOnce, [storeBytes] {
    // The base context is never dropped: clones on other threads may outlive any owner.
    gBase.store(newBaseContext(storeBytes));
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

}  // namespace vv::mupdf
