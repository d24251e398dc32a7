/*
 * Opens an archive, copies each entry's name, full contents and metadata into plain structs in
 * archive order, and closes it again. The result owns its data, so callers can compare it after
 * libzip's handles are gone. An archive that cannot be opened throws.
 */
#pragma once
// Test helper: reads back a ZIP archive's entries with libzip.

#include <zip.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vv::test {

struct ZipEntryInfo {
  std::string name;
  std::string contents;
  uint16_t compression = 0;  // ZIP_CM_*
  uint8_t system = 0;        // ZIP_OPSYS_*
  uint32_t mode = 0;         // Unix mode from the external attributes
  bool utf8Name = false;     // the name is flagged (or readable) as UTF-8
};

inline std::vector<ZipEntryInfo> readZip(const std::string& path) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) throw std::runtime_error("cannot open zip " + path);
  std::vector<ZipEntryInfo> entries;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    ZipEntryInfo info;
    zip_stat_t stat;
    zip_stat_index(archive, index, 0, &stat);
    // The raw flag returns the stored bytes without conversion, so callers compare names byte for
    // byte.
    info.name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    info.utf8Name = zip_get_name(archive, index, ZIP_FL_ENC_STRICT) != nullptr;
    info.compression = stat.comp_method;
    zip_uint32_t attributes = 0;
    zip_file_get_external_attributes(archive, index, 0, &info.system, &attributes);
    // The high 16 bits hold the Unix mode: 0x81A40000 shifted gives 0x81A4, octal 0100644, a
    // regular file with mode 0644.
    info.mode = attributes >> 16;
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    info.contents.resize(stat.size);
    if (stat.size) zip_fread(file, info.contents.data(), stat.size);
    zip_fclose(file);
    entries.push_back(std::move(info));
  }
  zip_close(archive);
  return entries;
}

}  // namespace vv::test
