/*
 * Starts a program with pipes on its three standard streams and collects its output as lines for
 * tests. pump is the one place that reads: it moves bytes into partial_ and finished lines into
 * lines_, and the wait methods loop over it until their condition holds, the stream ends or the
 * limit passes. A descriptor of -1 marks a closed pipe, and exited_ marks a reaped child whose pid
 * must no longer be signalled.
 */
#include "launcher/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace vv::test {

namespace {
int index(ChildProcess::Stream s) {
  return s == ChildProcess::Stream::out ? 0 : 1;
}
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment) {
  int in[2], out[2], err[2];
  // Without O_CLOEXEC the child would keep a write end of its own stdin and never see it end; dup2
  // clears the flag on the copies it makes.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe failed");

  std::map<std::string, std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [key, value] : environment) {
    if (value.empty())
      env.erase(key);
    else
      env[key] = value;
  }
  std::vector<std::string> envStrings;
  for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
  std::vector<char*> envp, args;
  // envp and args point into envStrings and argvCopy, so neither vector may change from here until
  // execve.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvCopy = argv;
  for (auto& s : argvCopy) args.push_back(s.data());
  args.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // execve does not search PATH, so argv[0] must be a path. On failure the child leaves with 127
    // and skips the parent's exit handlers.
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  // The parent must drop the child's ends: a read sees the end of a stream only once every write
  // end is closed.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  input_ = in[1];
  output_[0] = out[0];
  output_[1] = err[0];
}

ChildProcess::~ChildProcess() {
  closeInput();
  if (!exited_ && pid_ > 0) {
    // SIGKILL cannot be ignored, so the waitpid that reaps the child does not hang on a stubborn
    // program.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : output_)
    if (fd >= 0) close(fd);
}

bool ChildProcess::pump(std::chrono::steady_clock::time_point until) {
  pollfd fds[2];
  int count = 0;
  int which[2];
  for (int i = 0; i < 2; ++i) {
    if (output_[i] < 0) continue;
    fds[count] = {output_[i], POLLIN, 0};
    // Maps poll slots back to streams: once stdout is closed, slot 0 holds stderr and which[0] is
    // 1.
    which[count++] = i;
  }
  if (count == 0) return false;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      until - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  int ready = poll(fds, count, int(left.count()));
  // A timeout counts as true; the caller checks its condition once more and the next call finds no
  // time left.
  if (ready <= 0) return ready == 0 ? true : false;
  for (int k = 0; k < count; ++k) {
    if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    int i = which[k];
    char buffer[4096];
    ssize_t n = read(output_[i], buffer, sizeof buffer);
    if (n <= 0) {
      close(output_[i]);
      output_[i] = -1;
      // A last line without a newline still counts as a line.
      if (!partial_[i].empty()) lines_[i].push_back(partial_[i]);
      partial_[i].clear();
      continue;
    }
    partial_[i].append(buffer, size_t(n));
    size_t nl;
    // One read may hold several lines or a piece of one: "ab\ncd" yields the line "ab" and leaves
    // "cd" for the next read.
    while ((nl = partial_[i].find('\n')) != std::string::npos) {
      lines_[i].push_back(partial_[i].substr(0, nl));
      partial_[i].erase(0, nl + 1);
    }
  }
  return true;
}

std::optional<std::string> ChildProcess::waitForLine(const std::string& prefix, Stream stream,
                                                     std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  // Each call starts at the first line, so a line found once can be found again; within a call no
  // line is checked twice.
  size_t checked = 0;
  int i = index(stream);
  for (;;) {
    for (; checked < lines_[i].size(); ++checked) {
      if (lines_[i][checked].rfind(prefix, 0) == 0) return lines_[i][checked];
    }
    // Tested after the scan, so lines that came with the end of the stream are still seen.
    if (output_[i] < 0) return std::nullopt;
    if (!pump(until) && std::chrono::steady_clock::now() >= until) return std::nullopt;
  }
}

bool ChildProcess::waitFor(const std::function<bool(const std::vector<std::string>&)>& done,
                           Stream stream, std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  int i = index(stream);
  for (;;) {
    if (done(lines_[i])) return true;
    if (output_[i] < 0) return false;
    if (!pump(until) && std::chrono::steady_clock::now() >= until) return false;
  }
}

const std::vector<std::string>& ChildProcess::lines(Stream stream) const {
  return lines_[index(stream)];
}

void ChildProcess::readToEnd(std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while ((output_[0] >= 0 || output_[1] >= 0) && std::chrono::steady_clock::now() < until)
    pump(until);
}

void ChildProcess::closeInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

void ChildProcess::terminate() {
  if (!exited_ && pid_ > 0) kill(pid_, SIGTERM);
}

int ChildProcess::waitForExit(std::chrono::seconds limit) {
  if (exited_) return status_;
  // Drain before waiting: a child blocked on a full pipe would never exit.
  readToEnd(limit);
  if (output_[0] >= 0 || output_[1] >= 0) kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  exited_ = true;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return status_;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vv-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string binaryDir() {
  if (const char* dir = std::getenv("VELVARINE_BINARY_DIR")) return dir;
  // Test programs live in <build>/tests.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}

}  // namespace vv::test
