#pragma once
// A memory store that also remembers the keys written, in order.

#include <string>
#include <vector>

#include "app/platform/preferences_store.h"

namespace vv::test {

class RecordingStore : public MemoryPreferencesStore {
 public:
  Future<Unit> write(const std::string& key, std::optional<PreferenceValue> value) override {
    writtenKeys.push_back(key);
    return MemoryPreferencesStore::write(key, std::move(value));
  }
  std::vector<std::string> writtenKeys;
};

}  // namespace vv::test
