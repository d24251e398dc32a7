/*
 * Collects named entries in memory and has libzip write them into a growable memory buffer, which
 * is then read back as the archive's bytes. Most of the care goes into libzip's ownership rules: a
 * call that succeeds takes over the source passed to it, while one that fails leaves it with the
 * caller. Each failure path discards the archive and throws.
 */
#include "app/platform/zip_writer.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace vv {

namespace {
[[noreturn]] void fail(const std::string& what, zip_error_t* error) {
  std::string message = "ZIP archive: " + what;
  if (error) message += ": " + std::string(zip_error_strerror(error));
  throw std::runtime_error(message);
}

// Owns a libzip source (reference-counted by libzip).
struct SourceRef {
  // One reference, released on scope exit, including when fail throws.
  zip_source_t* source;
  ~SourceRef() {
    if (source) zip_source_free(source);
  }
};

std::string readAll(zip_source_t* source) {
  if (zip_source_open(source) < 0) fail("cannot open the result", zip_source_error(source));
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const zip_int64_t n = zip_source_read(source, buffer, sizeof buffer);
    if (n < 0) {
      zip_source_close(source);
      fail("cannot read the result", zip_source_error(source));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  zip_source_close(source);
  return bytes;
}
}  // namespace

void ZipWriter::addEntry(const std::string& name, std::string contents) {
  for (auto& entry : entries_) {
    if (entry.name == name) {
      // A replaced entry keeps its original position in the archive.
      entry.contents = std::move(contents);
      return;
    }
  }
  entries_.push_back(Entry{name, std::move(contents)});
}

std::string ZipWriter::encode() const {
  zip_error_t error;
  zip_error_init(&error);
  SourceRef buffer{zip_source_buffer_create(nullptr, 0, 0, &error)};
  if (!buffer.source) fail("cannot create a buffer", &error);
  zip_t* archive = zip_open_from_source(buffer.source, ZIP_TRUNCATE, &error);
  if (!archive) fail("cannot start", &error);
  // The open archive has taken over the first reference and zip_close drops it. This second one
  // belongs to `buffer`, and without it readAll would use a freed source.
  zip_source_keep(buffer.source);  // keep the bytes after zip_close

  for (const auto& entry : entries_) {
    // libzip reads the contents at zip_close, while `entries_` is still alive.
    zip_source_t* data =
        zip_source_buffer(archive, entry.contents.data(), entry.contents.size(), 0);
    const zip_int64_t index =
        data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // zip_file_add takes the source over on success alone, so here it is still ours to free.
      if (data) zip_source_free(data);
      zip_discard(archive);
      fail("cannot add " + entry.name, nullptr);
    }
    const auto i = static_cast<zip_uint64_t>(index);
    // The upper 16 bits of the attributes hold the Unix mode: a regular file with 0644 is octal
    // 100644, or 0x81A4, giving 0x81A40000.
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 0) < 0 ||
        zip_file_set_external_attributes(archive, i, 0, ZIP_OPSYS_UNIX,
                                         static_cast<zip_uint32_t>(S_IFREG | kEntryMode) << 16) <
            0) {
      zip_discard(archive);
      fail("cannot set the attributes of " + entry.name, nullptr);
    }
  }
  if (zip_close(archive) < 0) {
    // Copied before zip_discard frees the archive that owns the text. A failed zip_close leaves
    // the archive open, so it still has to be discarded.
    std::string message = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("ZIP archive: cannot write: " + message);
  }
  return readAll(buffer.source);
}

}  // namespace vv
