#pragma once
// A program started by a test, with its standard streams connected to pipes. Waiting is bounded
// by a generous limit that only guards against a hanging child; it is not a timing assertion.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vv::test {

class ChildProcess {
 public:
  enum class Stream { out, err };

  // Starts `argv` with the test's environment plus `environment` (an empty value removes it).
  ChildProcess(const std::vector<std::string>& argv,
               const std::map<std::string, std::string>& environment = {});
  ~ChildProcess();  // kills a child that is still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The first line of `stream` (read so far or arriving) that starts with `prefix`; none when the
  // stream ends or the limit passes first.
  std::optional<std::string> waitForLine(const std::string& prefix, Stream stream = Stream::out,
                                         std::chrono::seconds limit = std::chrono::seconds(60));
  // Reads `stream` until `done(lines so far)` holds; false when the stream ends or the limit
  // passes first.
  bool waitFor(const std::function<bool(const std::vector<std::string>&)>& done,
               Stream stream = Stream::out, std::chrono::seconds limit = std::chrono::seconds(60));
  // Every line of `stream` read so far.
  const std::vector<std::string>& lines(Stream stream) const;
  // Reads both streams to their end.
  void readToEnd(std::chrono::seconds limit = std::chrono::seconds(60));

  void closeInput();
  void terminate();
  // The exit status, or -1 when the child did not end within the limit (it is then killed) or
  // ended by a signal.
  int waitForExit(std::chrono::seconds limit = std::chrono::seconds(60));

 private:
  // Reads whatever arrives within `until`; false when nothing more can arrive.
  bool pump(std::chrono::steady_clock::time_point until);

  pid_t pid_ = -1;
  int input_ = -1;
  int output_[2] = {-1, -1};
  std::string partial_[2];
  std::vector<std::string> lines_[2];
  bool exited_ = false;
  int status_ = -1;
};

// A temporary folder removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The build folder: VELVARINE_BINARY_DIR, else the folder above the test program's own.
std::string binaryDir();

}  // namespace vv::test
