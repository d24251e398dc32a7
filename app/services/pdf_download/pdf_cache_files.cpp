/*
 * Blocking file operations behind a book's cache: sidecar reading and writing, checking a PDF
 * against its manifest, replacing files, and naming and sweeping temporary downloads. The
 * functions share no state in memory; file names and contents carry everything between them. A
 * commit flushes the new manifest under the pending name, renames the download over the book, then
 * renames the pending manifest over the sidecar. Unusable sidecar content reads as no manifest,
 * while open and read errors other than a missing file are raised.
 */
#include "app/services/pdf_download/pdf_cache_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/platform/bounded_json.h"
#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/sha256_digest.h"

namespace vv {

namespace fs = std::filesystem;

namespace {
// A sidecar is one compact manifest, about 120 bytes of flat JSON; anything else is not ours.
constexpr size_t kMaxSidecarBytes = PdfDownloadManifest::kMaxJsonBytes;
constexpr int kMaxSidecarDepth = PdfDownloadManifest::kMaxJsonDepth;
}  // namespace

std::string ensurePdfCacheDirectory(const std::string& supportDirectory) {
  const fs::path directory = fs::path(supportDirectory) / "pdf";
  std::error_code error;
  fs::create_directories(directory, error);
  // create_directories returns false without an error when the directory already exists, so the
  // error code decides here and not its result.
  if (error || !fs::is_directory(directory)) {
    throw FileSystemException("Cannot create directory", directory.string(), error.value());
  }
  return directory.string();
}

std::optional<PdfDownloadManifest> readManifestSidecar(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) {
    // No sidecar is an ordinary state, such as before the first commit. Any other open error, such
    // as a denied permission, must not pass for it and is raised.
    if (errno == ENOENT) return std::nullopt;
    throw FileSystemException("Cannot open file", path, errno);
  }
  std::string text;
  // Reading goes a block at a time, so the text can pass the limit by at most one buffer, however
  // large the file is.
  char buffer[4096];
  size_t n;
  // One byte past the limit is enough to know the file is no sidecar of ours.
  while (text.size() <= kMaxSidecarBytes && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    text.append(buffer, n);
  const bool failed = std::ferror(file);
  // Saved before fclose, which may overwrite errno.
  const int error = errno;
  std::fclose(file);
  if (failed) throw FileSystemException("Cannot read file", path, error);
  if (text.size() > kMaxSidecarBytes) return std::nullopt;

  // Only content errors are turned into no manifest here. The file errors were raised above,
  // outside this block, so the caller can tell a damaged sidecar from an unreadable one.
  try {
    auto json = parseBoundedJson(text, kMaxSidecarDepth);
    if (!json || !json->is_object()) return std::nullopt;
    return PdfDownloadManifest::fromJson(*json);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  } catch (const PdfDownloadException&) {
    return std::nullopt;
  }
}

void writeManifestSidecar(const std::string& path, const PdfDownloadManifest& manifest) {
  const std::string text = manifest.toJsonText();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) throw FileSystemException("Cannot open file", path, errno);
  size_t written = 0;
  // write may take only part of the text. If it takes 50 of 120 bytes, the next call starts at
  // offset 50 with 70 left.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = errno;
      ::close(fd);
      throw FileSystemException("Cannot write to file", path, error);
    }
    written += static_cast<size_t>(n);
  }
  // The bytes must be on the disk before the caller replaces the book; otherwise a power loss
  // could keep the new PDF and lose the manifest that describes it.
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    throw FileSystemException("Cannot write to file", path, error);
  }
  if (::close(fd) != 0) throw FileSystemException("Cannot close file", path, errno);
}

std::string pendingSidecarPath(const std::string& sidecarPath) {
  return sidecarPath + ".pending";
}

bool fileMatchesManifest(const std::string& path, const PdfDownloadManifest& manifest) {
  // The cheap tests come first: hashing reads the whole file, so it runs only for a regular file
  // of the right length.
  if (!manifest.isWellFormed()) return false;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (info.st_size != manifest.size) return false;
  try {
    return sha256FileHex(path) == manifest.sha256;
  } catch (const FileSystemException&) {
    return false;
  }
}

void renameFile(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    throw FileSystemException("Cannot rename file to '" + to + "'", from, errno);
  }
  const std::string folder = fs::path(to).parent_path().string();
  // A target without a folder part gives an empty parent path, which stands for the current
  // directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename has happened; only its durability is in question
  ::fsync(fd);
  ::close(fd);
}

void deleteFileQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

std::string temporaryDownloadPath(const std::string& directory, const std::string& pdfFileName) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // For "user_manual.pdf" and a clock at 1700000000000000 the name is
  // "user_manual.download.1700000000000000.tmp". isTemporaryDownloadName must accept the same
  // pattern, so change both together.
  const std::string stem = fs::path(pdfFileName).stem().string();
  return (fs::path(directory) / (stem + ".download." + std::to_string(micros) + ".tmp")).string();
}

bool isTemporaryDownloadName(const std::string& name, const std::string& pdfFileName) {
  const std::string prefix = fs::path(pdfFileName).stem().string() + ".download.";
  const std::string suffix = ".tmp";
  // Demands at least one character between prefix and suffix. "user_manual.download.tmp" has 24
  // characters and passes both comparisons below, because they share a dot; with a prefix of 21
  // and a suffix of 4, the length computed for the digits would wrap below zero.
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  const auto digits =
      std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  return digits.find_first_not_of("0123456789") == std::string_view::npos;
}

std::vector<std::string> removeStaleTemporaryFiles(const std::string& directory,
                                                   const std::string& pdfFileName) {
  std::vector<std::string> removed;
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isTemporaryDownloadName(name, pdfFileName)) continue;
    const std::string path = it->path().string();
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) continue;
    // The link itself goes, never its target. This comes before the open below, which refuses
    // links.
    if (S_ISLNK(info.st_mode)) {
      if (::unlink(path.c_str()) == 0) removed.push_back(name);
      continue;
    }
    if (!S_ISREG(info.st_mode)) continue;
    // The entry may change after lstat: O_NOFOLLOW refuses a link put in its place, and O_NONBLOCK
    // keeps the open from waiting on a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A running attempt holds its file's lock for as long as it writes.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) removed.push_back(name);
    ::close(fd);
  }
  return removed;
}

}  // namespace vv
