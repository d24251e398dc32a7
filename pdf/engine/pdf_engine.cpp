/*
 * Starts the process-wide engine once and opens documents on it, either on the calling thread or
 * as a pool job. Initialization publishes one runtime, holding the worker pool, the pixel pool and
 * the display list setting, through an atomic pointer. Opening reads that pointer without the lock
 * and reports engineUnavailable while it is null. The asynchronous open runs the blocking one
 * inside a job and turns its exceptions into a result.
 */
#include "pdf/api/pdf_engine.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "pdf/engine/document_core.h"
#include "pdf/engine/job_pool.h"
#include "pdf/engine/mupdf_context.h"
#include "pdf/engine/mupdf_document.h"
#include "pdf/engine/pdf_file_check.h"
#include "pdf/engine/pixel_buffer_pool.h"

namespace vv {
namespace {

struct EngineRuntime {
  JobPool pool;
  int displayListsPerDocument;
  std::shared_ptr<PixelBufferPool> pixels;
};

// Serializes initialization only; readers rely on the atomic pointer.
std::mutex gInitMutex;
// Lives as long as the process: documents and jobs may be released on any thread at any time.
std::atomic<EngineRuntime*> gRuntime{nullptr};

int defaultThreadCount() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the count is unknown, which becomes 2; 16 cores become
  // 4.
  return std::clamp(cores, 2, 4);
}

EngineRuntime& runtime(const std::string& path) {
  EngineRuntime* r = gRuntime.load();
  if (!r) throw makeOpenError(PdfOpenFailure::engineUnavailable, path);
  return *r;
}

}  // namespace

void PdfEngine::initialize(const PdfEngineOptions& options) {
  std::lock_guard lock(gInitMutex);
  // Later calls return here, so their options have no effect.
  if (gRuntime.load()) return;
  int threads = options.workerThreads > 0 ? options.workerThreads : defaultThreadCount();
  // The base context is set up before the runtime is stored, so whoever sees a non-null runtime
  // can already use it. The thread count is at least 1, which keeps the division valid.
  mupdf::initializeBaseContext(options.storeBytes, options.storeBytes / threads);
  gRuntime.store(new EngineRuntime{JobPool(threads), options.displayListsPerDocument,
                                   PixelBufferPool::create(options.recycledPixelBytes)});
}

bool PdfEngine::isInitialized() {
  return gRuntime.load() != nullptr;
}

std::shared_ptr<PdfDocument> PdfEngine::open(const std::string& path, PdfOpenProgress progress) {
  EngineRuntime& r = runtime(path);
  auto core =
      mupdf::DocumentCore::open(path, r.displayListsPerDocument, r.pixels, std::move(progress));
  return std::make_shared<mupdf::MupdfDocument>(std::move(core), r.pool);
}

PdfJobHandle PdfEngine::openAsync(const std::string& path,
                                  std::function<void(PdfOpenResult)> callback,
                                  PdfOpenProgress progress) {
  // Does not use runtime(), which would throw: here the failure goes to the callback, on the
  // calling thread and before this returns an empty handle.
  EngineRuntime* r = gRuntime.load();
  if (!r) {
    PdfOpenResult result;
    result.error = makeOpenError(PdfOpenFailure::engineUnavailable, path);
    callback(std::move(result));
    return {};
  }
  auto deliver = std::make_shared<std::function<void(PdfOpenResult)>>(std::move(callback));
  auto run = [path, deliver, progress = std::move(progress)](JobToken&) {
    PdfOpenResult result;
    try {
      result.document = open(path, progress);
    } catch (const PdfOpenError& e) {
      result.error = e;
    } catch (const std::exception& e) {
      // Other standard exceptions are reported as damage, with their text as the detail.
      result.error = makeOpenError(PdfOpenFailure::damaged, path, e.what());
    }
    (*deliver)(std::move(result));
  };
  auto drop = [deliver] {
    PdfOpenResult result;
    result.cancelled = true;
    (*deliver)(std::move(result));
  };
  return r->pool.submit(PdfPriority::visible, std::move(run), std::move(drop));
}

}  // namespace vv
