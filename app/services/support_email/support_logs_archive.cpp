// The private archive of the logs for a support e-mail, and its clean-up.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

#include "app/platform/atomic_file.h"
#include "app/platform/background.h"
#include "app/platform/file_system_error.h"
#include "app/platform/zip_writer.h"
#include "app/services/log/app_log_service.h"
#include "app/services/support_email/support_email_service.h"
#include "base/error_text.h"
#include "base/future.h"

namespace vv {

namespace fs = std::filesystem;

namespace {
constexpr auto kStaleAfter = std::chrono::hours(24);

// The log files that exist, current one first.
std::vector<std::string> existingLogFiles(const std::optional<std::string>& logsDirectory) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!logsDirectory || !fs::is_directory(*logsDirectory, ec)) return files;
  for (const char* name : {AppLogService::kLogFileName, AppLogService::kRotatedLogFileName}) {
    const fs::path file = fs::path(*logsDirectory) / name;
    if (fs::is_regular_file(file, ec)) files.push_back(file.string());
  }
  return files;
}

// Blocking: packs the readable files into "support-logs.zip" in `directory`; none when no file
// could be read.
std::optional<std::string> writeArchive(const std::vector<std::string>& files,
                                        const std::string& directory) {
  ZipWriter zip;
  for (const auto& file : files) {
    try {
      zip.addEntry(fs::path(file).filename().string(), readWholeFile(file));
    } catch (const std::exception&) {
      // A log that cannot be read is left out.
    }
  }
  if (zip.empty()) return std::nullopt;
  const std::string archive =
      (fs::path(directory) / SupportEmailService::kArchiveFileName).string();
  writeFileAtomically(archive, zip.encode());
  std::error_code ec;
  if (!fs::exists(archive, ec))
    throw FileSystemError("Failed to create support logs archive.", archive);
  if (fs::file_size(archive, ec) == 0 || ec)
    throw FileSystemError("Support logs archive is empty.", archive);
  return archive;
}

std::string makeTemporaryDirectory(const std::string& parent) {
  std::string pattern =
      (fs::path(parent) / (std::string(SupportEmailService::kArchiveDirectoryPrefix) + "XXXXXX"))
          .string();
  if (!::mkdtemp(pattern.data()))
    throw std::system_error(errno, std::generic_category(), "Cannot create a folder in " + parent);
  return pattern;
}

bool samePath(const std::string& a, const std::string& b) {
  return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
}

// One of our archive folders left by an earlier run, and old enough to go: a real folder (never a
// link), owned by this user and private (mode 700), as `_archiveDirectory` makes them. Anything
// else with the name may be another user's (the temporary folder is shared), and stays.
bool isStaleArchiveFolder(const fs::path& path, std::chrono::system_clock::time_point now) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  if ((info.st_mode & 07777) != 0700) return false;
  const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                        std::chrono::nanoseconds(info.st_mtim.tv_nsec);
  return now - modified > kStaleAfter;
}
}  // namespace

Future<std::optional<std::string>> SupportEmailService::_createLogsArchiveIfAvailable() {
  using MaybePath = std::optional<std::string>;
  struct Found {
    std::vector<std::string> files;
    bool currentExists = false;
  };
  const auto logsDirectory = logsDirectoryProvider();
  const auto current = archiveDirectoryPath_;
  auto found = runInBackground([logsDirectory, current] {
    Found f{existingLogFiles(logsDirectory), false};
    std::error_code ec;
    f.currentExists = current && fs::is_directory(*current, ec);
    return f;
  });
  return found.chain([this](const Found& f) -> Future<MaybePath> {
    if (f.files.empty()) return Future<MaybePath>::ready(std::nullopt);
    return _archiveDirectory(f.currentExists)
        .chain([files = f.files](const std::string& directory) {
          return runInBackground([files, directory] { return writeArchive(files, directory); });
        });
  });
}

Future<std::string> SupportEmailService::_archiveDirectory(bool reuseCurrent) {
  if (reuseCurrent && archiveDirectoryPath_)
    return Future<std::string>::ready(*archiveDirectoryPath_);
  const std::string parent = temporaryDirectoryProvider();
  return runInBackground([parent] { return makeTemporaryDirectory(parent); })
      .chain([this](const std::string& directory) {
        // Made private before anything is written into it; a folder that cannot be made private
        // is removed again.
        auto removeAndFail = [directory](std::exception_ptr error) {
          return runInBackground([directory] {
                   std::error_code ec;
                   fs::remove_all(directory, ec);
                 })
              .chain([error](const Unit&) { return Future<std::string>::failed(error); });
        };
        return attempt<ProcessResult>([&] {
                 return processRunner->run("chmod", {"700", directory});
               })
            .chain(
                [this, directory, removeAndFail](const ProcessResult& result) {
                  if (result.exitCode != 0)
                    return removeAndFail(std::make_exception_ptr(FileSystemError(
                        "Cannot make the folder private: " + result.standardError, directory)));
                  archiveDirectoryPath_ = directory;
                  return Future<std::string>::ready(directory);
                },
                removeAndFail);
      });
}

Future<Unit> SupportEmailService::deleteLogsArchive() {
  // Closing the window starts the deletion and the exit hook asks right after: it must find the
  // deletion under way and wait for it, or the process may end with the private logs still there.
  if (!archiveDirectoryPath_) return archiveDeletions_;
  const std::string directory = *archiveDirectoryPath_;
  archiveDirectoryPath_.reset();
  auto deletion = runInBackground([directory] {
                    if (fs::exists(directory)) fs::remove_all(directory);
                  })
                      .chain([](const Unit&) { return readyUnit(); },
                             [this](std::exception_ptr error) {
                               return _safeLog("SupportEmailService: log archive cleanup failed (" +
                                               errorText(error) + ").");
                             });
  archiveDeletions_ = whenAll(std::vector<Future<Unit>>{archiveDeletions_, deletion});
  return deletion;
}

Future<Unit> SupportEmailService::deleteStaleLogsArchives() {
  struct Problems {
    std::optional<std::string> legacy;
    std::optional<std::string> listing;
  };
  std::optional<std::string> logsDirectory;
  std::optional<std::string> legacyProblem;
  try {
    logsDirectory = logsDirectoryProvider();
  } catch (...) {
    legacyProblem = errorText(std::current_exception());
  }
  std::string temporary;
  std::optional<std::string> listingProblem;
  try {
    temporary = temporaryDirectoryProvider();
  } catch (...) {
    listingProblem = errorText(std::current_exception());
  }
  const auto current = archiveDirectoryPath_;

  auto work = runInBackground([=]() {
    Problems problems{legacyProblem, listingProblem};
    if (logsDirectory) {
      // Earlier versions kept the archive beside the logs.
      try {
        const fs::path legacy = fs::path(*logsDirectory) / kArchiveFileName;
        if (fs::exists(legacy)) fs::remove(legacy);
      } catch (...) {
        problems.legacy = errorText(std::current_exception());
      }
    }
    if (problems.listing) return problems;
    try {
      const auto now = std::chrono::system_clock::now();
      for (const auto& entry : fs::directory_iterator(temporary)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kArchiveDirectoryPrefix, 0) != 0) continue;
        if (current && samePath(entry.path().string(), *current)) continue;
        if (!isStaleArchiveFolder(entry.path(), now)) continue;
        std::error_code ec;
        fs::remove_all(entry.path(), ec);  // one folder that resists does not stop the others
      }
    } catch (...) {
      problems.listing = errorText(std::current_exception());
    }
    return problems;
  });
  return work.chain([this](const Problems& problems) {
    std::vector<Future<Unit>> logged;
    if (problems.legacy)
      logged.push_back(_safeLog("SupportEmailService: legacy log archive cleanup failed (" +
                                *problems.legacy + ")."));
    if (problems.listing)
      logged.push_back(_safeLog("SupportEmailService: stale log archive cleanup failed (" +
                                *problems.listing + ")."));
    return whenAll(logged);
  });
}

}  // namespace vv
