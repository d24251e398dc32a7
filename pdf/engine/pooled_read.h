#pragma once
// Runs a blocking read on the pool and reports it as a PdfResult: done with the value, failed
// with the exception's message, or cancelled when dropped or cancelled before it ran.

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "pdf/api/pdf_job.h"
#include "pdf/engine/job_pool.h"

namespace vv::mupdf {

template <class T, class Read>
PdfJobHandle submitRead(JobPool& pool, PdfPriority priority, Read read,
                        std::function<void(PdfResult<T>)> callback) {
  // Shared by both job parts; only one of them ever runs.
  auto deliver = std::make_shared<std::function<void(PdfResult<T>)>>(std::move(callback));
  auto run = [read = std::move(read), deliver](JobToken& token) {
    PdfResult<T> result;
    if (token.cancelled()) {
      result.status = PdfJobStatus::cancelled;
    } else {
      try {
        result.value = read();
        result.status = PdfJobStatus::done;
      } catch (const std::exception& e) {
        result.status = PdfJobStatus::failed;
        result.error = e.what();
      }
    }
    if (*deliver) (*deliver)(std::move(result));
  };
  auto drop = [deliver] {
    PdfResult<T> result;
    result.status = PdfJobStatus::cancelled;
    if (*deliver) (*deliver)(std::move(result));
  };
  return pool.submit(priority, std::move(run), std::move(drop));
}

}  // namespace vv::mupdf
