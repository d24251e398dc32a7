// `cmake --install` of the build into a temporary prefix: the program, its libraries beside it,
// the desktop integration files, and a program that starts from there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "launcher/child_process.h"
#include "support/display_required.h"
#include "velvarine/build_config.h"

namespace vv::test {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so the searches in the tests fail instead of
// throwing.
std::string slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Installs once for the whole suite; the tests only read the resulting tree, so their order does
// not matter.
class InstalledLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir();
    // Goes through env because ChildProcess needs a path for argv[0], while cmake is to be found
    // on PATH.
    ChildProcess install(
        {"/usr/bin/env", "cmake", "--install", binaryDir(), "--prefix", prefix_->path()});
    installStatus_ = install.waitForExit(std::chrono::seconds(300));
    // Copied, because the lines belong to `install`, which ends with this function.
    installOutput_ = install.lines(ChildProcess::Stream::err);
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure here skips the test body, so a failed install shows its last error line in
    // each test and not a list of absent files.
    ASSERT_EQ(installStatus_, 0) << (installOutput_.empty() ? "" : installOutput_.back());
  }
  static fs::path root() { return prefix_->path(); }

  // A pointer, so that TearDownTestSuite decides when the folder is removed.
  static inline TempDir* prefix_ = nullptr;
  static inline int installStatus_ = -1;
  static inline std::vector<std::string> installOutput_;
};

TEST_F(InstalledLayout, PutsTheLibrariesInALibFolderBesideTheProgram) {
  EXPECT_TRUE(fs::is_regular_file(root() / "bin" / "velvarine"));
  for (const char* library : {"libvelvarine-engine.so", "libvelvarine-app.so",
                              "libvelvarine-pdf.so", "libvelvarine-window-manager.so",
                              "libvelvarine-screen-retriever.so", "libvelvarine-url-launcher.so"})
    EXPECT_TRUE(fs::is_regular_file(root() / "bin" / "lib" / library)) << library;
}

TEST_F(InstalledLayout, InstallsTheDesktopIntegrationUnderTheApplicationId) {
  std::string id = VELVARINE_APPLICATION_ID;
  auto desktop = root() / "share" / "applications" / (id + ".desktop");
  auto metainfo = root() / "share" / "metainfo" / (id + ".metainfo.xml");
  auto icon = root() / "share" / "icons" / "hicolor" / "scalable" / "apps" / (id + ".svg");
  ASSERT_TRUE(fs::is_regular_file(desktop));
  ASSERT_TRUE(fs::is_regular_file(metainfo));
  ASSERT_TRUE(fs::is_regular_file(icon));
  std::string entry = slurp(desktop);
  // The newlines on both sides demand a whole line; the Exec check below leaves its end open, so
  // arguments may follow the program name.
  EXPECT_NE(entry.find("\nIcon=" + id + "\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=velvarine"), std::string::npos);
  EXPECT_NE(slurp(metainfo).find("<id>" + id + "</id>"), std::string::npos);
  EXPECT_NE(slurp(icon).find("<svg"), std::string::npos);
}

TEST_F(InstalledLayout, TheInstalledProgramStartsAndDrawsItsFirstFrame) {
  if (!std::getenv("DISPLAY")) VV_DISPLAY_MISSING();
  // Declared before the program, so it is removed only after the child has been killed or reaped.
  TempDir home;
  // Settings, data and temporary files go to the throwaway folder. The empty LD_LIBRARY_PATH
  // removes the variable, so the program has to find its libraries without help from the caller's
  // environment.
  ChildProcess program({(root() / "bin" / "velvarine").string()}, {{"VELVARINE_TRACE", "1"},
                                                                   {"XDG_CONFIG_HOME", home.path()},
                                                                   {"XDG_DATA_HOME", home.path()},
                                                                   {"TMPDIR", home.path()},
                                                                   {"LD_LIBRARY_PATH", ""}});
  auto frame = program.waitFor(
      [](const auto& lines) {
        for (const auto& line : lines)
          if (line.find("first frame") != std::string::npos) return true;
        return false;
      },
      ChildProcess::Stream::err);
  // The exit status is not checked, since death by SIGTERM gives -1. waitForExit still matters: it
  // reads the rest of stderr for the message below.
  program.terminate();
  program.waitForExit();
  EXPECT_TRUE(frame) << (program.lines(ChildProcess::Stream::err).empty()
                             ? "no output"
                             : program.lines(ChildProcess::Stream::err).back());
}

}  // namespace
}  // namespace vv::test
