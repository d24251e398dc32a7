#pragma once
// Builds a ZIP archive in memory from named in-memory entries (libzip). Blocking: run it off the
// UI thread.

#include <cstdint>
#include <string>
#include <vector>

namespace vv {

class ZipWriter {
 public:
  // Unix permission bits given to every entry (rw-r--r--).
  static constexpr uint32_t kEntryMode = 0644;

  // Adds a regular file entry named `name` (UTF-8, '/' separates folders) holding `contents`,
  // deflate-compressed. Entries keep the order in which they are added. A later entry with the
  // same name replaces the earlier one.
  void addEntry(const std::string& name, std::string contents);
  bool empty() const { return entries_.empty(); }

  // The bytes of the archive. Throws std::runtime_error when libzip fails.
  std::string encode() const;

 private:
  struct Entry {
    std::string name;
    std::string contents;
  };
  std::vector<Entry> entries_;
};

}  // namespace vv
