// The licences shipped with the program cover every library it links: each library named on the
// link lines of the built program and its libraries (ELF NEEDED entries), traced to its Debian
// package, has a licence entry, and so does MuPDF, which is linked in statically.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace vv {
namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) result.push_back(line);
  }
  return result;
}

// The Debian package that installed the library `soname`, or "" when none did.
std::string packageOf(const std::string& soname) {
  for (const std::string& entry : lines(run("/sbin/ldconfig -p"))) {
    if (entry.find("\t" + soname + " (") != 0) continue;
    const std::string path = entry.substr(entry.find("=> ") + 3);
    const std::string real = fs::weakly_canonical(path).string();
    // Merged /usr: the package database may know the file under either name.
    for (const std::string& candidate :
         {path, real, real.rfind("/usr", 0) == 0 ? real.substr(4) : "/usr" + real}) {
      const std::string owner = run("dpkg -S '" + candidate + "' 2>/dev/null");
      if (!owner.empty()) return owner.substr(0, owner.find(':'));
    }
  }
  return "";
}

class LicensesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The build folder: the one above this program's own, unless the environment names it.
    const char* binary = std::getenv("VELVARINE_BINARY_DIR");
    build_ = binary != nullptr ? fs::path(binary)
                               : fs::canonical("/proc/self/exe").parent_path().parent_path();
    std::ifstream in(build_ / "share/velvarine/licenses/index.json");
    ASSERT_TRUE(in) << "the licences were not collected";
    index_ = nlohmann::json::parse(in);
    for (const auto& entry : index_) {
      for (const auto& source : entry["sources"]) sources_.insert(source.get<std::string>());
    }
  }

  fs::path build_;
  nlohmann::json index_;
  std::set<std::string> sources_;
};

TEST_F(LicensesTest, EveryEntryHasItsText) {
  ASSERT_FALSE(index_.empty());
  for (const auto& entry : index_) {
    const fs::path file = build_ / "share/velvarine/licenses" / entry["file"].get<std::string>();
    SCOPED_TRACE(file.string());
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_GT(fs::file_size(file), 100u);
    EXPECT_EQ(entry["packages"].size(), 1u);
  }
}

TEST_F(LicensesTest, EveryLinkedLibraryHasALicence) {
  if (run("command -v dpkg readelf").empty()) GTEST_SKIP() << "needs dpkg and readelf";
  std::vector<fs::path> binaries{build_ / "velvarine"};
  for (const auto& file : fs::directory_iterator(build_ / "lib")) {
    if (file.path().extension() == ".so") binaries.push_back(file.path());
  }
  std::map<std::string, std::string> missing;  // library -> package
  int libraries = 0;
  for (const fs::path& binary : binaries) {
    ASSERT_TRUE(fs::is_regular_file(binary)) << binary;
    for (const std::string& line : lines(run("readelf -d '" + binary.string() + "'"))) {
      const auto open = line.find("Shared library: [");
      if (open == std::string::npos) continue;
      const std::string soname = line.substr(open + 17, line.find(']', open) - open - 17);
      if (soname.rfind("libvelvarine-", 0) == 0) continue;  // our own
      ++libraries;
      const std::string package = packageOf(soname);
      if (package.empty() || !sources_.contains(package)) missing[soname] = package;
    }
  }
  EXPECT_GT(libraries, 20);
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string text = "libraries without a licence entry (add their packages to "
                       "assets/licenses/packages.txt):";
    for (const auto& [soname, package] : missing) text += "\n  " + soname + " (" + package + ")";
    return text;
  }();
  // Linked in statically, so on no NEEDED line.
  EXPECT_TRUE(sources_.contains("libmupdf-dev"));
}

}  // namespace
}  // namespace vv
