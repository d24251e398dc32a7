// The preferences file: its text read as `FilePreferencesStore` reads it (bounded JSON, an
// object, `preferenceFromJson` per key), each value's round trip through `preferenceToJson`, the
// whole document's round trip through the text the store writes, and `FilePreferencesStore::open`
// on the same bytes as a file, which must hold the same values or set the file aside.

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/platform/bounded_json.h"
#include "app/platform/preference_json.h"
#include "app/platform/preferences_store.h"
#include "fuzz/fuzz_support.h"

namespace {

using Json = nlohmann::json;
using vv::FilePreferencesStore;
using vv::PreferenceValue;
using Values = std::map<std::string, PreferenceValue>;

// The values a store opened on `text` holds, or none when it takes the file as damaged.
std::optional<Values> valuesIn(const std::string& text) {
  if (text.size() > FilePreferencesStore::kMaxFileBytes) return std::nullopt;
  const auto document = vv::parseBoundedJson(text, FilePreferencesStore::kMaxDepth);
  if (!document || !document->is_object()) return std::nullopt;
  Values values;
  for (const auto& [key, json] : document->items()) {
    if (auto value = vv::preferenceFromJson(json)) values.emplace(key, std::move(*value));
  }
  return values;
}

const vv::fuzz::ScratchDirectory& scratch() {
  static const vv::fuzz::ScratchDirectory directory;
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(vv::fuzz::asText(data, size));
  const auto values = valuesIn(text);

  if (values) {
    // Every value the store reads it can write, and the text it writes reads back the same.
    Json written = Json::object();
    for (const auto& [key, value] : *values) {
      const Json json = vv::preferenceToJson(value);
      VV_FUZZ_CHECK(vv::preferenceFromJson(json) == value);
      written[key] = json;
    }
    VV_FUZZ_CHECK(valuesIn(written.dump(2) + "\n") == values);
  }

  // The store itself on the same bytes.
  scratch().clear();
  const std::string path = scratch().file("preferences.json");
  scratch().write("preferences.json", text);
  int reports = 0;
  auto store = FilePreferencesStore::open(path, [&](const std::string&) { ++reports; });
  if (values) {
    VV_FUZZ_CHECK(reports == 0);
    for (const auto& [key, value] : *values) VV_FUZZ_CHECK(store->read(key) == value);
  } else {
    // Damaged: reported once, moved aside, and the store starts empty.
    VV_FUZZ_CHECK(reports == 1);
    VV_FUZZ_CHECK(!std::filesystem::exists(path));
    VV_FUZZ_CHECK(std::filesystem::exists(path + ".corrupt"));
  }
  return 0;
}
