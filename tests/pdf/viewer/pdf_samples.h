#pragma once
// The generated sample books, and temporary paths of the test program's own, for tests that open
// PDF files. The target defines VV_SAMPLES_DIR and depends on `sample_books`.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vv::test {

inline std::string samplePath(const std::string& name) {
  if (const char* binary = std::getenv("VELVARINE_BINARY_DIR")) {
    return std::string(binary) + "/samples/" + name;
  }
  return std::string(VV_SAMPLES_DIR) + "/" + name;
}
// A path in the temporary folder that no other test program running beside this one uses.
inline std::filesystem::path privateTempPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("velvarine-" + std::to_string(getpid()) + "-" + name);
}

inline std::string handbookPath() {
  return samplePath("the-orvalis-handbook.pdf");
}
inline std::string manualPath() {
  return samplePath("user-manual.pdf");
}

}  // namespace vv::test
