#pragma once
// Test helpers: temporary folders, whole-file reads and writes, and fake external programs on
// PATH (shell scripts written by the test).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vv::test {

// A fresh folder below the system temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vv-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void writeFile(const std::string& path, const std::string& contents) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Puts a folder of fake programs at the front of PATH for the lifetime of the object. Each fake is
// a shell script; `addProgram` writes one that records its arguments (one per line) to
// `<name>.args` in the folder, prints `standardError` to standard error and exits with `exitCode`.
class FakePrograms {
 public:
  FakePrograms() {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    ::setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
  }
  ~FakePrograms() { ::setenv("PATH", oldPath_.c_str(), 1); }

  void addProgram(const std::string& name, int exitCode, const std::string& standardError = "") {
    addScript(name, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + argsPath(name) +
                        "'\nprintf '%s' '" + standardError + "' >&2\nexit " +
                        std::to_string(exitCode) + "\n");
  }
  void addScript(const std::string& name, const std::string& body) {
    const std::string file = dir_ / name;
    writeFile(file, "#!/bin/sh\n" + body);
    ::chmod(file.c_str(), 0755);
  }
  std::string argsPath(const std::string& name) const { return dir_ / (name + ".args"); }
  // The recorded arguments of every run so far ("" when it never ran).
  std::string recordedArguments(const std::string& name) const {
    return std::filesystem::exists(argsPath(name)) ? readFile(argsPath(name)) : "";
  }
  const std::string& folder() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string oldPath_;
};

}  // namespace vv::test
