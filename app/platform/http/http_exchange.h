#pragma once
// One GET request in flight. The transfer runs on a worker thread (libcurl) and streams the body
// into the caller's sink there; the two futures complete on the UI thread through the scheduler.
// Created by HttpClient::send; shared by the caller, the client and the worker.

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "app/platform/http/http_error.h"
#include "app/platform/http/http_types.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class HttpExchange {
 public:
  // The final response head; fails when the exchange fails before it.
  Future<HttpResponseHead> response() const { return response_.future(); }
  // Completes when the exchange has ended without error (body read or declined by the sink) and
  // the sink's `onEnd` has run; fails with the exchange's error. Errors are HttpException, or the
  // exception a sink threw.
  Future<Unit> completion() const { return completion_.future(); }

  // Ends the exchange soon. Futures not yet complete fail with an `aborted` HttpException. Any
  // thread; harmless after the end.
  void abort();

  const std::string& url() const { return request_.url; }
  // True once the worker has let go of the transfer (the sink is no longer called).
  bool isFinished() const { return finished_.load(); }

  // Starts the transfer on a worker thread.
  static std::shared_ptr<HttpExchange> start(HttpClientOptions options, HttpRequest request,
                                             std::shared_ptr<HttpBodySink> sink,
                                             Scheduler& scheduler);
  // An exchange that has already failed with `error` (UI thread).
  static std::shared_ptr<HttpExchange> failed(HttpRequest request, std::exception_ptr error,
                                              Scheduler& scheduler);

  HttpExchange(HttpClientOptions options, HttpRequest request, std::shared_ptr<HttpBodySink> sink,
               Scheduler& scheduler);
  HttpExchange(const HttpExchange&) = delete;
  HttpExchange& operator=(const HttpExchange&) = delete;

 private:
  class Transfer;  // the libcurl side, alive only on the worker

  void run();
  void finish(std::exception_ptr error);

  const HttpClientOptions options_;
  const HttpRequest request_;
  const std::shared_ptr<HttpBodySink> sink_;
  Scheduler& scheduler_;
  Promise<HttpResponseHead> response_;
  Promise<Unit> completion_;

  std::mutex mutex_;  // guards multi_ against abort() from other threads
  void* multi_ = nullptr;
  std::atomic<bool> aborted_{false};
  std::atomic<bool> finished_{false};
};

}  // namespace vv
