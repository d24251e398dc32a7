#include "app/services/pdf_download/pdf_cache_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/services/pdf_download/pdf_download_exception.h"
#include "app/services/pdf_download/sha256_digest.h"

namespace vv {

namespace fs = std::filesystem;

std::string ensurePdfCacheDirectory(const std::string& supportDirectory) {
  const fs::path directory = fs::path(supportDirectory) / "pdf";
  std::error_code error;
  fs::create_directories(directory, error);
  if (error || !fs::is_directory(directory)) {
    throw FileSystemException("Cannot create directory", directory.string(), error.value());
  }
  return directory.string();
}

std::optional<PdfDownloadManifest> readManifestSidecar(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) {
    if (errno == ENOENT) return std::nullopt;
    throw FileSystemException("Cannot open file", path, errno);
  }
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  const bool failed = std::ferror(file);
  const int error = errno;
  std::fclose(file);
  if (failed) throw FileSystemException("Cannot read file", path, error);

  try {
    auto json = nlohmann::json::parse(text);
    if (!json.is_object()) return std::nullopt;
    return PdfDownloadManifest::fromJson(json);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  } catch (const PdfDownloadException&) {
    return std::nullopt;
  }
}

void writeManifestSidecar(const std::string& path, const PdfDownloadManifest& manifest) {
  const std::string text = manifest.toJsonText();
  std::FILE* file = std::fopen(path.c_str(), "wbe");
  if (!file) throw FileSystemException("Cannot open file", path, errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written) throw FileSystemException("Cannot write to file", path, writeError);
  if (!closed) throw FileSystemException("Cannot close file", path, errno);
}

bool fileMatchesManifest(const std::string& path, const PdfDownloadManifest& manifest) {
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
}

void deleteFileQuietly(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

std::string temporaryDownloadPath(const std::string& directory, const std::string& pdfFileName) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  const std::string stem = fs::path(pdfFileName).stem().string();
  return (fs::path(directory) / (stem + ".download." + std::to_string(micros) + ".tmp")).string();
}

}  // namespace vv
