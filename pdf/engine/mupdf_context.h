#pragma once
// MuPDF contexts. One shared base context per process holds a resource store and locks used by
// every thread: each thread that calls MuPDF works through its own clone of it, made on first use
// and dropped when the thread ends. Renders run apart from it, in each thread's RenderContext.

#include <mupdf/fitz.h>

#include <cstddef>
#include <memory>
#include <mutex>

namespace vv::mupdf {

// Creates the shared base context once; later calls do nothing. Each thread's RenderContext gets
// a store of `renderStoreBytes`. Throws PdfError when MuPDF cannot start.
void initializeBaseContext(std::size_t storeBytes, std::size_t renderStoreBytes);
bool isBaseContextReady();

// The calling thread's clone of the shared context. Throws PdfError before initialisation.
fz_context* threadContext();

struct LockSet;

// A MuPDF context with locks, store and glyph cache of its own, for one thread's renders. Drawing
// takes MuPDF's allocation lock for every glyph drawn; in one context shared by all threads that
// lock's cache line moved between the cores at each glyph, and the workers together spent more
// time than one alone. What a RenderContext makes (documents, recorded pages) belongs to it: it
// is used on its own thread only, and dropped through `drop` from any thread.
class RenderContext {
 public:
  // The calling thread's, made on first use and kept while anything made in it lives. Throws
  // PdfError before initialisation or when MuPDF cannot make it.
  static std::shared_ptr<RenderContext> ofThisThread();

  ~RenderContext();
  RenderContext(const RenderContext&) = delete;
  RenderContext& operator=(const RenderContext&) = delete;

  // For the owning thread only.
  fz_context* context() const { return own_; }

  // Runs `dropObject` with a context of this family that the calling thread may use.
  template <class Drop>
  void drop(Drop&& dropObject) {
    if (isThisThreads()) {
      dropObject(own_);
      return;
    }
    std::lock_guard lock(baseMutex_);
    dropObject(base_);
  }

 private:
  RenderContext(std::unique_ptr<LockSet> locks, fz_context* base, fz_context* own);
  bool isThisThreads() const;

  std::unique_ptr<LockSet> locks_;
  std::mutex baseMutex_;
  fz_context* base_;  // used by other threads, one at a time, to drop what they release
  fz_context* own_;   // the owning thread's clone of base_
};

}  // namespace vv::mupdf
