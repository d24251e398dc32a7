#pragma once
// The manifest the download host publishes beside a book.

#include <string>

namespace vv::samples {

// Writes {"version", "sha256" (lowercase hex), "size" (bytes)} for the file at `pdfPath`.
void writeManifest(const std::string& pdfPath, const std::string& manifestPath,
                   const std::string& version);

}  // namespace vv::samples
