#include <cstdio>
#include <filesystem>
#include <map>

#include "app/platform/atomic_file.h"
#include "app/platform/preference_json.h"
#include "app/platform/preferences_store.h"
#include "app/platform/serial_queue.h"

namespace vv {

namespace {
using Json = nlohmann::json;

// Reads the store's file as a JSON object. A missing file is an empty store; a file that does not
// hold a JSON object is moved aside as "<path>.corrupt" (replacing an older one) and counts as
// empty. Call under the store's file lock.
Json loadOrSetAside(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Json::object();
  Json document = Json::parse(readWholeFile(path), nullptr, /*allow_exceptions=*/false);
  if (!document.is_discarded() && document.is_object()) return document;
  std::filesystem::rename(path, path + ".corrupt", ec);
  if (ec) std::filesystem::remove(path, ec);
  return Json::object();
}

std::string lockPathFor(const std::string& path) {
  return path + ".lock";
}
}  // namespace

struct FilePreferencesStore::Impl {
  std::string path;
  std::map<std::string, PreferenceValue> values;  // the UI thread's view of the store
  SerialQueue writes;                             // one change at a time, in the order made
};

std::unique_ptr<FilePreferencesStore> FilePreferencesStore::open(const std::string& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  Json document;
  {
    FileLock lock(lockPathFor(path));
    document = loadOrSetAside(path);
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
  return impl_->writes.run([path = impl_->path, key, encoded = std::move(encoded)] {
    FileLock lock(lockPathFor(path));
    Json document = loadOrSetAside(path);
    if (encoded)
      document[key] = *encoded;
    else
      document.erase(key);
    writeFileAtomically(path, document.dump(2) + "\n");
  });
}

Future<Unit> FilePreferencesStore::flush() {
  return impl_->writes.run([] {});
}

const std::string& FilePreferencesStore::path() const {
  return impl_->path;
}

}  // namespace vv
