#pragma once
// Real HTTP and HTTPS servers on 127.0.0.1 for network tests (cpp-httplib), on a free port, served
// from a thread of their own. Handlers may stall until the server goes away (`waitForRelease`).

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/platform/http/support/test_certificate.h"

namespace vv::testing {

class LoopbackServer {
 public:
  // Plain HTTP.
  LoopbackServer() : server_(std::make_unique<httplib::Server>()) { start(); }
  // HTTPS with `certificate`.
  explicit LoopbackServer(const TestCertificate& certificate)
      : server_(std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.key())),
        https_(true) {
    if (!server_->is_valid()) throw std::runtime_error("HTTPS server could not be set up");
    start();
  }
  ~LoopbackServer() {
    release();
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return *server_; }
  int port() const { return port_; }
  std::string baseUrl() const {
    return std::string(https_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
  }
  std::string url(const std::string& path) const { return baseUrl() + path; }

  // Serves `path` and records each request for it (path with query) before the handler runs.
  void get(const std::string& path, httplib::Server::Handler handler) {
    server_->Get(path, [this, path, handler](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        requests_[path].push_back(req.target);
        headers_[path] = req.headers;
      }
      handler(req, res);
    });
  }
  void getContent(const std::string& path, std::string body, std::string type = "application/json",
                  int status = 200) {
    get(path, [body, type, status](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      res.set_content(body, type.c_str());
    });
  }

  int requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : static_cast<int>(it->second.size());
  }
  std::vector<std::string> requestTargets(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? std::vector<std::string>{} : it->second;
  }
  // A header of the last request for `path` ("" when absent).
  std::string lastHeader(const std::string& path, const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = headers_.find(path);
    if (it == headers_.end()) return {};
    auto h = it->second.find(name);
    return h == it->second.end() ? std::string() : h->second;
  }

  // Blocks a handler until the server is being destroyed (or `limit` passes).
  void waitForRelease(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    released_cv_.wait_for(lock, limit, [this] { return released_; });
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    released_cv_.notify_all();
  }

 private:
  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("could not bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the thread in accept().
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  std::unique_ptr<httplib::Server> server_;
  bool https_ = false;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_cv_;
  bool released_ = false;
  std::map<std::string, std::vector<std::string>> requests_;
  std::map<std::string, httplib::Headers> headers_;
};

// A loopback port with nothing listening on it (connections are refused).
inline int closedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace vv::testing
