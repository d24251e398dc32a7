/*
 * Runs a program on a background worker and turns its exit status and standard error into a
 * ProcessResult. runBlocking spawns the program with a pipe as its standard error, then alternates
 * between draining the pipe and checking for the exit. A program that cannot be started raises
 * std::system_error; one that ran and failed is reported by its exit code.
 */
#include "app/platform/process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "app/platform/background.h"

extern char** environ;

namespace vv {

namespace {
// Owns a file descriptor.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  // A copy would close the same descriptor twice, perhaps after the number had been reused.
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  posix_spawn_file_actions_t* get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// Reads what is available without blocking; false at end of input.
bool readAvailable(int fd, std::string& out) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    // An empty pipe that still has a writer counts as open; another read error is treated like end
    // of input.
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: a program killed by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Blocking: starts the program and waits for it, collecting its standard error.
ProcessResult runBlocking(const std::string& executable,
                          const std::vector<std::string>& arguments) {
  int fds[2];
  // O_CLOEXEC keeps both ends out of programs started elsewhere in the process; the dup2 action
  // below gives the child a copy without that flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  Fd readEnd(fds[0]);
  Fd writeEnd(fds[1]);
  ::fcntl(readEnd.get(), F_SETFL, ::fcntl(readEnd.get(), F_GETFL) | O_NONBLOCK);

  SpawnActions actions;
  posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(actions.get(), writeEnd.get(), STDERR_FILENO);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(executable.c_str()));
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawnError =
      ::posix_spawnp(&pid, executable.c_str(), actions.get(), nullptr, argv.data(), environ);
  // The parent's copy must be closed, or the read end would never see end of input.
  writeEnd.reset();
  // posix_spawnp returns the error number rather than setting errno.
  if (spawnError != 0)
    throw std::system_error(spawnError, std::generic_category(), "Cannot run " + executable);

  // A program may hand our pipe to a child that outlives it (a file manager started by
  // xdg-open), so stop reading once the program itself has exited.
  ProcessResult result;
  int status = 0;
  bool open = true;
  for (;;) {
    if (open) {
      pollfd p{readEnd.get(), POLLIN, 0};
      ::poll(&p, 1, 50);
      open = readAvailable(readEnd.get(), result.standardError);
    }
    // While the pipe is open this only peeks, and the 50 ms poll above paces the loop. Once the
    // pipe has closed there is nothing left to read, so it blocks until the exit.
    const pid_t done = ::waitpid(pid, &status, open ? WNOHANG : 0);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      result.exitCode = -1;
      return result;
    }
  }
  // Picks up what the program wrote between the last read and its exit.
  if (open) readAvailable(readEnd.get(), result.standardError);
  result.exitCode = exitCodeOf(status);
  return result;
}

class SystemProcessRunner final : public ProcessRunner {
 public:
  Future<ProcessResult> run(const std::string& executable,
                            const std::vector<std::string>& arguments) override {
    // Captures copies, because the caller's strings may be gone when the worker runs.
    return runInBackground([executable, arguments] { return runBlocking(executable, arguments); });
  }
};
}  // namespace

ProcessRunner& ProcessRunner::system() {
  static SystemProcessRunner runner;
  return runner;
}

}  // namespace vv
