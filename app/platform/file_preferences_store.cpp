#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

#include "app/platform/atomic_file.h"
#include "app/platform/bounded_json.h"
#include "app/platform/preference_json.h"
#include "app/platform/preferences_store.h"
#include "app/platform/serial_queue.h"
#include "base/scheduler.h"

namespace vv {

namespace {
using Json = nlohmann::json;
using Store = FilePreferencesStore;

std::string damagedName(const std::string& path, int generation) {
  return path + ".corrupt" + (generation == 0 ? "" : "." + std::to_string(generation));
}

// Moves a damaged file aside as "<path>.corrupt", shifting the ones kept before it down the line
// so that an older damaged file is not lost to a newer one; the oldest beyond the limit goes.
void setAside(const std::string& path, const std::string& why, const Store::Reporter& report) {
  std::error_code ec;
  for (int generation = Store::kKeptDamagedFiles - 1; generation > 0; --generation) {
    const std::string older = damagedName(path, generation - 1);
    if (std::filesystem::exists(std::filesystem::symlink_status(older, ec)))
      std::filesystem::rename(older, damagedName(path, generation), ec);
  }
  std::filesystem::rename(path, damagedName(path, 0), ec);
  std::string outcome = "moved aside as " + damagedName(path, 0);
  if (ec) {
    outcome = "removed, as it could not be moved aside (" + ec.message() + ")";
    std::filesystem::remove(path, ec);
  }
  if (report) report("PreferencesStore: " + path + " was damaged (" + why + ") and was " + outcome);
}

// Reads the store's file as a JSON object. A missing file is an empty store; a damaged one (see
// `FilePreferencesStore::open`) is set aside and counts as empty. Call under the store's file lock.
Json loadOrSetAside(const std::string& path, const Store::Reporter& report) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Json::object();
    throw std::system_error(errno, std::generic_category(), "Cannot read " + path);
  }
  // A FIFO or device would block or never end.
  const bool regular = S_ISREG(info.st_mode);
  // One byte past the limit tells a file that is too large, without reading the rest of it.
  const std::string text = regular ? readFileHead(path, Store::kMaxFileBytes + 1) : std::string();
  std::string why;
  if (!regular) {
    why = "not a regular file";
  } else if (text.size() > Store::kMaxFileBytes) {
    why = "larger than " + std::to_string(Store::kMaxFileBytes) + " bytes";
  } else {
    JsonShape shape = JsonShape::wellFormed;
    auto document = parseBoundedJson(text, Store::kMaxDepth, &shape);
    if (document && document->is_object()) return std::move(*document);
    if (shape == JsonShape::tooDeep) {
      why = "nested deeper than " + std::to_string(Store::kMaxDepth) + " levels";
    } else if (shape == JsonShape::malformed) {
      why = "not valid JSON";
    } else {
      why = "not a JSON object";
    }
  }
  setAside(path, why, report);
  return Json::object();
}

std::string lockPathFor(const std::string& path) {
  return path + ".lock";
}

// A folder where the lock file belongs can never be locked, and nothing of ours put it there: it
// is set aside like a damaged file, so that the store opens.
void setAsideUnusableLock(const std::string& path, const Store::Reporter& report) {
  struct stat info {};
  const std::string lock = lockPathFor(path);
  if (::stat(lock.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    setAside(lock, "a folder", report);
  }
}
}  // namespace

struct FilePreferencesStore::Impl {
  std::string path;
  Reporter report;
  std::map<std::string, PreferenceValue> values;  // the UI thread's view of the store
  SerialQueue writes;                             // one change at a time, in the order made
};

std::unique_ptr<FilePreferencesStore> FilePreferencesStore::open(const std::string& path,
                                                                 Reporter reporter) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->report = std::move(reporter);
  Json document;
  setAsideUnusableLock(path, impl->report);
  {
    FileLock lock(lockPathFor(path));
    document = loadOrSetAside(path, impl->report);
  }
  for (const auto& [key, json] : document.items()) {
    if (auto value = preferenceFromJson(json)) impl->values.emplace(key, std::move(*value));
  }
  return std::unique_ptr<FilePreferencesStore>(new FilePreferencesStore(std::move(impl)));
}

FilePreferencesStore::FilePreferencesStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Waits for queued writes (they never need the UI thread), so the last changes are not lost.
FilePreferencesStore::~FilePreferencesStore() = default;

std::optional<PreferenceValue> FilePreferencesStore::read(const std::string& key) const {
  auto it = impl_->values.find(key);
  if (it == impl_->values.end()) return std::nullopt;
  return it->second;
}

Future<Unit> FilePreferencesStore::write(const std::string& key,
                                         std::optional<PreferenceValue> value) {
  std::optional<Json> encoded;
  try {
    if (value) encoded = preferenceToJson(*value);
  } catch (...) {
    impl_->values[key] = std::move(*value);
    return Future<Unit>::failed(std::current_exception());
  }
  if (value)
    impl_->values[key] = std::move(*value);
  else
    impl_->values.erase(key);

  // Re-read the file under the lock and apply only this change, so that keys written meanwhile by
  // another running instance survive.
  return impl_->writes.run(
      [path = impl_->path, report = impl_->report, key, encoded = std::move(encoded)] {
        FileLock lock(lockPathFor(path));
        Json document = loadOrSetAside(path, report);
        if (encoded)
          document[key] = *encoded;
        else
          document.erase(key);
        const std::string text = document.dump(2) + "\n";
        // Never write what the next start would refuse as damaged.
        if (text.size() > kMaxFileBytes)
          throw std::length_error("Preferences would exceed " + std::to_string(kMaxFileBytes) +
                                  " bytes; " + key + " was not stored in " + path);
        writeFileAtomically(path, text);
      });
}

Future<Unit> FilePreferencesStore::flush() {
  return impl_->writes.run([] {});
}

Future<Unit> FilePreferencesStore::waitForWrites(std::chrono::milliseconds limit) {
  Promise<Unit> done;
  auto timer = Scheduler::instance().postDelayed(
      limit, [done, limit, path = impl_->path, report = impl_->report] {
        if (done.isDone()) return;
        if (report) {
          report("PreferencesStore: stopped waiting for the writes to " + path + " after " +
                 std::to_string(limit.count()) + " ms; the latest changes may be lost");
        }
        done.resolve(Unit{});
      });
  flush().whenDone([done, timer](const Future<Unit>&) mutable {
    timer.cancel();
    done.resolve(Unit{});
  });
  return done.future();
}

const std::string& FilePreferencesStore::path() const {
  return impl_->path;
}

}  // namespace vv
