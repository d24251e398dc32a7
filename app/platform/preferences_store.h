#pragma once
// The key-value preferences store: typed values, read from memory, written through to disk.
// A value of another type than the one asked for reads as absent.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/future.h"

namespace vv {

using PreferenceValue = std::variant<std::string, std::vector<std::string>, bool, int64_t, double>;

class PreferencesStore {
 public:
  virtual ~PreferencesStore() = default;

  std::optional<std::string> getString(const std::string& key) const {
    return get<std::string>(key);
  }
  std::optional<std::vector<std::string>> getStringList(const std::string& key) const {
    return get<std::vector<std::string>>(key);
  }
  std::optional<bool> getBool(const std::string& key) const { return get<bool>(key); }
  std::optional<int64_t> getInt(const std::string& key) const { return get<int64_t>(key); }
  std::optional<double> getDouble(const std::string& key) const { return get<double>(key); }
  bool containsKey(const std::string& key) const { return read(key).has_value(); }

  // The in-memory value changes at once; the future completes when the write has reached the
  // disk, or fails with the write's error (the in-memory value stays changed).
  Future<Unit> setString(const std::string& key, std::string value) {
    return write(key, std::move(value));
  }
  Future<Unit> setStringList(const std::string& key, std::vector<std::string> value) {
    return write(key, std::move(value));
  }
  Future<Unit> setBool(const std::string& key, bool value) { return write(key, value); }
  Future<Unit> setInt(const std::string& key, int64_t value) { return write(key, value); }
  Future<Unit> setDouble(const std::string& key, double value) { return write(key, value); }
  Future<Unit> remove(const std::string& key) { return write(key, std::nullopt); }

  // Raw access for implementations and tests.
  virtual std::optional<PreferenceValue> read(const std::string& key) const = 0;
  virtual Future<Unit> write(const std::string& key, std::optional<PreferenceValue> value) = 0;

  // Completes once every write issued so far has ended, or once `limit` has passed, whichever
  // comes first; never fails. For leaving the program without losing the last changes and
  // without hanging on a slow disk. UI thread.
  virtual Future<Unit> waitForWrites(std::chrono::milliseconds limit) {
    (void)limit;
    return readyUnit();
  }

 private:
  template <class T>
  std::optional<T> get(const std::string& key) const {
    auto value = read(key);
    if (!value) return std::nullopt;
    if (auto* typed = std::get_if<T>(&*value)) return *typed;
    return std::nullopt;
  }
};

// A store that lives in memory only. Writes complete at once, or fail while `failWrites` is set
// (to exercise the failure paths of callers).
class MemoryPreferencesStore : public PreferencesStore {
 public:
  std::optional<PreferenceValue> read(const std::string& key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  Future<Unit> write(const std::string& key, std::optional<PreferenceValue> value) override {
    if (value)
      values_[key] = std::move(*value);
    else
      values_.erase(key);
    ++writeCount;
    if (failWrites)
      return Future<Unit>::failed(std::make_exception_ptr(std::runtime_error("write failed")));
    return readyUnit();
  }
  const std::map<std::string, PreferenceValue>& values() const { return values_; }

  bool failWrites = false;
  int writeCount = 0;

 private:
  std::map<std::string, PreferenceValue> values_;
};

// The program's store: one JSON object in a file (see file_preferences_store.cpp).
class FilePreferencesStore : public PreferencesStore {
 public:
  // Receives what the store has to report (a damaged file moved aside, writes it stopped waiting
  // for), one message at a time, on whichever thread noticed it.
  using Reporter = std::function<void(const std::string& message)>;

  // A file larger than this is damaged: the program's keys take a few KiB, and the whole file is
  // read, parsed and rewritten on every change.
  static constexpr size_t kMaxFileBytes = 1024 * 1024;
  // A file nested deeper than this is damaged: values are flat (a list of strings is the deepest,
  // at two levels), so this leaves room for what later versions may store.
  static constexpr int kMaxDepth = 8;
  // How many damaged files are kept: "<path>.corrupt" (the newest), then "<path>.corrupt.1" …
  static constexpr int kKeptDamagedFiles = 3;

  // Opens (reads) the store at `path`; a file that cannot be parsed, is not a JSON object, is
  // larger than kMaxFileBytes or nested deeper than kMaxDepth is moved aside as `<path>.corrupt`
  // (older ones move on to `.corrupt.1` …, at most kKeptDamagedFiles in all), reported, and the
  // store starts empty. Blocking: call off the UI thread or at start-up. Throws std::system_error
  // when the file exists but cannot be read.
  //
  // Each change is written on a worker, one after another, under an advisory lock on
  // `<path>.lock`: the file is read again, only this change is applied, and the result replaces
  // the file by rename. Several instances on one path thus keep each other's keys. Futures
  // complete on the UI thread through `Scheduler::instance()`. Destruction waits for queued writes.
  static std::unique_ptr<FilePreferencesStore> open(const std::string& path,
                                                    Reporter reporter = {});
  ~FilePreferencesStore() override;

  std::optional<PreferenceValue> read(const std::string& key) const override;
  Future<Unit> write(const std::string& key, std::optional<PreferenceValue> value) override;
  // Completes when every write issued so far has reached the disk.
  Future<Unit> flush();
  // `flush`, given up after `limit` on `Scheduler::instance()`; giving up is reported.
  Future<Unit> waitForWrites(std::chrono::milliseconds limit) override;
  const std::string& path() const;

 private:
  struct Impl;
  explicit FilePreferencesStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vv
