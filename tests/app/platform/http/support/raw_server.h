#pragma once
// A loopback TCP server that answers every connection with a script of the test's own, byte by
// byte: for answers no HTTP library sends (a head cut short, a head without end, a body that
// trickles). Each connection runs on a thread of its own; destruction ends the scripts' waits,
// closes the connections and joins.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vv::testing {

class RawConnection {
 public:
  RawConnection(int fd, const std::atomic<bool>& stopping, std::mutex& mutex,
                std::condition_variable& wake)
      : fd_(fd), stopping_(stopping), mutex_(mutex), wake_(wake) {}

  // Reads the request up to the end of its head ("" when the peer goes first).
  std::string readRequestHead() {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 100) == 0) {
        if (stopping_) return {};
        continue;
      }
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n <= 0) return {};
      head.append(buffer, static_cast<size_t>(n));
    }
    return head;
  }
  // False once the peer has gone or the server stops.
  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      if (stopping_) return false;
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }
  // Waits `duration`; false when the server stops first.
  bool pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, duration, [this] { return stopping_.load(); });
  }

 private:
  int fd_;
  const std::atomic<bool>& stopping_;
  std::mutex& mutex_;
  std::condition_variable& wake_;
};

class RawLoopbackServer {
 public:
  using Script = std::function<void(RawConnection& connection)>;

  explicit RawLoopbackServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
      throw std::runtime_error("could not listen on a loopback port");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~RawLoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    acceptor_.join();
    {
      std::lock_guard lock(mutex_);
      for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
    }
    for (auto& thread : handlers_) thread.join();
    ::close(listener_);
  }
  RawLoopbackServer(const RawLoopbackServer&) = delete;
  RawLoopbackServer& operator=(const RawLoopbackServer&) = delete;

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int connectionCount() const { return accepted_.load(); }

 private:
  void acceptLoop() {
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      ++accepted_;
      std::lock_guard lock(mutex_);
      connections_.push_back(fd);
      handlers_.emplace_back([this, fd] {
        RawConnection connection(fd, stopping_, mutex_, wake_);
        script_(connection);
        ::shutdown(fd, SHUT_WR);
        // Let the client read what was sent before the connection goes.
        char sink[4096];
        pollfd q{fd, POLLIN, 0};
        while (!stopping_ && ::poll(&q, 1, 50) >= 0) {
          if ((q.revents & POLLIN) && ::recv(fd, sink, sizeof sink, 0) <= 0) break;
        }
        std::lock_guard lock(mutex_);
        std::erase(connections_, fd);
        ::close(fd);
      });
    }
  }

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<int> connections_;
  std::vector<std::thread> handlers_;
  std::thread acceptor_;
};

}  // namespace vv::testing
