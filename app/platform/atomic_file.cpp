/*
 * Wraps POSIX file calls and reports failed writes, reads and locks as std::system_error with the
 * path in the text. Replacement goes in a fixed order: write a temporary file, flush it, close it,
 * rename it over the target, then sync the folder. Reads and writes loop, since the kernel may
 * transfer less than asked or be interrupted by a signal.
 */
#include "app/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vv {

namespace {
// Reads errno, so call it directly after the failed call; where cleanup comes first, the callers
// save errno and throw themselves.
[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::generic_category(), what + " " + path);
}

void writeAll(int fd, const std::string& contents, const std::string& path) {
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("Cannot write", path);
    }
    // A short write advances by what was taken: of 10 bytes with 4 written, the next call offers
    // the 6 from offset 4.
    written += static_cast<size_t>(n);
  }
}

void syncDirectory(const std::filesystem::path& directory) {
  const int fd =
      ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename itself has happened; only its durability is in question
  ::fsync(fd);
  ::close(fd);
}
}  // namespace

void writeFileAtomically(const std::string& path, const std::string& contents) {
  const std::filesystem::path target(path);
  const auto directory = target.parent_path();
  if (!directory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec) throw std::system_error(ec, "Cannot create " + directory.string());
  }
  // Same folder as the target, because rename is atomic only within one file system. mkostemp
  // fills in the X's in place, hence the writable, null-terminated copy.
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) fail("Cannot create a temporary file beside", path);
  temporary = name.data();
  bool closed = false;
  try {
    ::fchmod(fd, 0644);
    writeAll(fd, contents, temporary);
    if (::fsync(fd) != 0) fail("Cannot flush", temporary);
    // Set before the call: on Linux the descriptor is gone even if close reports an error, and
    // closing it again could hit a file another thread has just opened.
    closed = true;
    if (::close(fd) != 0) fail("Cannot close", temporary);
  } catch (...) {
    if (!closed) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    throw std::system_error(error, std::generic_category(), "Cannot replace " + path);
  }
  syncDirectory(directory);
}

std::string readWholeFile(const std::string& path) {
  return readFileHead(path, std::string().max_size());
}

std::string readFileHead(const std::string& path, size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("Cannot open", path);
  std::string contents;
  char buffer[16384];
  while (contents.size() < maxBytes) {
    // With maxBytes 20000 the first call asks for 16384 bytes and, if that is filled, the next for
    // 3616.
    const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes - contents.size()));
    if (n > 0) {
      contents.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "Cannot read " + path);
    }
  }
  ::close(fd);
  return contents;
}

FileLock::FileLock(const std::string& lockPath) {
  const auto directory = std::filesystem::path(lockPath).parent_path();
  if (!directory.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
  }
  fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) fail("Cannot open the lock file", lockPath);
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    // A throwing constructor runs no destructor, so the descriptor is closed by hand.
    const int error = errno;
    ::close(fd_);
    throw std::system_error(error, std::generic_category(), "Cannot lock " + lockPath);
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace vv
