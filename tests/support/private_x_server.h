#pragma once
// An X server (Xvfb) of a test's own. Test programs run side by side; a pointer or keyboard
// shared between them would make one test's input land in another's window.
//
//   PrivateXServer server("1280x1024x24");  // for a program the test starts: DISPLAY=server.name()
//   usePrivateXServer();                     // for the test program itself, before GTK starts
//
// Without Xvfb on the machine, or when it does not start, the test stays on the display it was
// given (running() is false).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace vv::test {

namespace detail {

// The full path of an executable found on PATH; empty when there is none.
inline std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

inline bool isListingTests() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string args((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return args.find("--gtest_list_tests") != std::string::npos;
}

}  // namespace detail

class PrivateXServer {
 public:
  // Starts Xvfb with one screen of `screen` (width x height x depth) on a display number the
  // server picks itself, and waits until it accepts clients. The server also ends when the thread
  // that started it does (parent-death signal), so a crashing test leaves none behind.
  explicit PrivateXServer(const std::string& screen = "1600x1000x24") {
    const std::string xvfb = detail::findProgram("Xvfb");
    if (xvfb.empty()) return;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return;
    // Everything the child needs is prepared here: after fork it may only make system calls.
    const std::string fd = std::to_string(ready[1]);
    const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                          screen.c_str(), "-nolisten",  "tcp",      "-noreset", nullptr};
    const pid_t parent = getpid();
    const int devnull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const pid_t child = fork();
    if (child < 0) {
      close(ready[0]);
      close(ready[1]);
      if (devnull >= 0) close(devnull);
      return;
    }
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);
      fcntl(ready[1], F_SETFD, 0);  // the server writes its display number here
      if (devnull >= 0) {
        dup2(devnull, STDOUT_FILENO);
        dup2(devnull, STDERR_FILENO);
      }
      execv(xvfb.c_str(), const_cast<char* const*>(argv));
      _exit(127);
    }
    pid_ = child;
    close(ready[1]);
    if (devnull >= 0) close(devnull);
    // The server writes its display number once it accepts clients; it closes the pipe when it
    // fails to start.
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
      pollfd in{ready[0], POLLIN, 0};
      if (poll(&in, 1, 100) <= 0) continue;
      char c = 0;
      if (read(ready[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(ready[0]);
    if (number.empty()) {
      stop();
      return;
    }
    name_ = ":" + number;
  }

  ~PrivateXServer() { stop(); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool running() const { return !name_.empty(); }
  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

 private:
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitpid(pid_, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
    name_.clear();
  }

  pid_t pid_ = -1;
  std::string name_;
};

// Moves this test program onto an X server of its own for the rest of its life (DISPLAY, and GDK
// on X11), unless it only lists its tests or VV_TEST_SHARED_DISPLAY=1 asks for the display it was
// given. Call before GTK starts; false when the program stays where it was.
inline bool usePrivateXServer() {
  if (detail::isListingTests()) return false;
  if (const char* shared = std::getenv("VV_TEST_SHARED_DISPLAY"); shared && *shared == '1') {
    return false;
  }
  // Never destroyed: the server lives as long as the program, ended by the parent-death signal.
  auto* server = new PrivateXServer("1600x1000x24");
  if (!server->running()) {
    delete server;
    return false;
  }
  setenv("DISPLAY", server->name().c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  setenv("GDK_BACKEND", "x11", 1);
  return true;
}

}  // namespace vv::test
