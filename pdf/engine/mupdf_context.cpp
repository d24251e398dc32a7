#include "pdf/engine/mupdf_context.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "pdf/api/pdf_open_error.h"

// MuPDF's own, outside its public headers: a context's glyph cache. A clone shares its base's,
// under one lock that every glyph drawn takes; with two workers drawing text, they spent more time
// waiting for each other there than drawing.
extern "C" {
void fz_new_glyph_cache_context(fz_context* ctx);
void fz_drop_glyph_cache_context(fz_context* ctx);
}

namespace vv::mupdf {
namespace {

// MuPDF asks for its own locks by number; they live as long as the process. It takes them
// around every allocation and every glyph cache look-up, for a few dozen instructions each: a
// sleeping mutex made the workers spend more time in the kernel waking each other than drawing.
// These spin briefly, then yield the core.
class SpinLock {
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

SpinLock gLocks[FZ_LOCK_MAX];
// Each thread's context has a glyph cache of its own (threadContext): its lock guards only what
// that thread touches, so it is the thread's own too, and never waits.
thread_local SpinLock tGlyphCacheLock;

SpinLock& lockFor(int lock) {
  return lock == FZ_LOCK_GLYPHCACHE ? tGlyphCacheLock : gLocks[lock];
}

void lockMutex(void*, int lock) {
  lockFor(lock).lock();
}
void unlockMutex(void*, int lock) {
  lockFor(lock).unlock();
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

fz_context* newBaseContext(std::size_t storeBytes) {
  return prepared(fz_new_context(nullptr, &gLocksContext, storeBytes),
                  fz_register_document_handlers);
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
    // Glyphs this thread draws go into a cache of its own (see tGlyphCacheLock).
    clone = prepared(fz_clone_context(base), [](fz_context* ctx) {
      fz_drop_glyph_cache_context(ctx);
      fz_new_glyph_cache_context(ctx);
    });
  }
  if (!clone) throw PdfError("The PDF engine could not prepare a thread.");
  tContext = clone;
  (void)&tGuard;  // odr-use, so that the guard exists on this thread
  return clone;
}

}  // namespace vv::mupdf
