// The program as the user starts it (launcher, engine, plug-ins and the real application library
// from the build folder), with empty configuration, data and temporary folders.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "launcher/child_process.h"
#include "private_display.h"
#include "support/display_required.h"

namespace vv::test {
namespace {

namespace fs = std::filesystem;

struct Milestone {
  double ms;
  std::string name;
};

std::vector<Milestone> milestones(const std::vector<std::string>& lines) {
  std::vector<Milestone> result;
  const std::string prefix = "[velvarine-trace] ";
  for (const auto& line : lines) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::istringstream in(line.substr(prefix.size()));
    Milestone m;
    in >> m.ms;
    std::getline(in >> std::ws, m.name);
    result.push_back(m);
  }
  return result;
}

TEST(Program, StartsWithEmptyFoldersAndTracesItsMilestonesInOrder) {
  if (!std::getenv("DISPLAY")) VV_DISPLAY_MISSING();
  TempDir home;
  fs::create_directories(fs::path(home.path()) / "config");
  fs::create_directories(fs::path(home.path()) / "data");
  ChildProcess program({binaryDir() + "/velvarine", "--an-argument", "the app ignores"},
                       {{"VELVARINE_TRACE", "1"},
                        {"XDG_CONFIG_HOME", home.path() + "/config"},
                        {"XDG_DATA_HOME", home.path() + "/data"},
                        {"TMPDIR", home.path()}});
  bool complete = program.waitFor([](const auto& lines) { return milestones(lines).size() >= 3; },
                                  ChildProcess::Stream::err);
  program.terminate();
  program.waitForExit();
  ASSERT_TRUE(complete) << "milestones missing";

  auto seen = milestones(program.lines(ChildProcess::Stream::err));
  std::vector<std::string> names;
  for (const auto& m : seen) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"process start", "root mounted", "first frame"}));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1].ms, seen[i].ms);
  EXPECT_TRUE(fs::is_directory(fs::path(home.path()) / "data" / "velvarine" / "logs"));
}

// The support archive folders ("velvarine-support-…") in `folder`.
std::vector<fs::path> supportArchiveFolders(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("velvarine-support-", 0) == 0)
      found.push_back(entry.path());
  }
  return found;
}

TEST(Program, ClosingTheWindowRemovesThePreparedSupportArchiveBeforeTheProcessEnds) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
  PrivateDisplay display;
  ASSERT_TRUE(display.available()) << "Xvfb could not be started";
  TempDir home;
  const fs::path data = fs::path(home.path()) / "data";
  const fs::path tmp = fs::path(home.path()) / "tmp";
  for (const auto& folder : {fs::path(home.path()) / "config", data, tmp})
    fs::create_directories(folder);
  // No desktop handlers: no mail program opens, so the form ends with its fallback panel.
  for (const char* shared : {"icons", "mime"})
    fs::create_directory_symlink(fs::path("/usr/share") / shared, data / shared);
  ChildProcess program({binaryDir() + "/velvarine"},
                       {{"DISPLAY", display.name()},
                        {"WAYLAND_DISPLAY", ""},
                        {"VELVARINE_TRACE", "1"},
                        {"VELVARINE_DOWNLOAD_HOST", "http://127.0.0.1:1"},
                        {"XDG_CONFIG_HOME", home.path() + "/config"},
                        {"XDG_DATA_HOME", data.string()},
                        {"XDG_DATA_DIRS", data.string()},
                        {"XDG_CONFIG_DIRS", home.path() + "/config"},
                        {"TMPDIR", tmp.string()}});
  ASSERT_TRUE(program.waitFor([](const auto& lines) { return milestones(lines).size() >= 3; },
                              ChildProcess::Stream::err));
  const unsigned long window = display.focusWindowOf(program.pid());
  ASSERT_NE(window, 0u) << "no window shown";

  // Through the support form, as the user prepares a request with the logs attached. Each step
  // gives the page a moment to move the focus where the next keys go.
  auto settle = [&program](std::chrono::seconds time) {
    program.waitFor([](const auto&) { return false; }, ChildProcess::Stream::err, time);
  };
  display.tap(XK_s, {XK_Alt_L, XK_Shift_L});  // Resources > Support
  settle(std::chrono::seconds(2));
  display.type("crash");
  display.tap(XK_Return);  // on to the description
  display.type("it broke");
  display.tap(XK_Tab);  // Prepare Message
  display.tap(XK_Return);
  settle(std::chrono::seconds(1));
  display.tap(XK_Tab);  // from Cancel to Include Logs
  display.tap(XK_Return);
  fs::path archive;
  for (int second = 0; second < 60 && archive.empty(); ++second) {
    for (const auto& folder : supportArchiveFolders(tmp))
      if (fs::exists(folder / "support-logs.zip")) archive = folder;
    if (archive.empty()) settle(std::chrono::seconds(1));
  }
  ASSERT_FALSE(archive.empty()) << "the support form prepared no archive";
  // Enough in the folder that deleting it takes a moment: a process that does not wait for the
  // deletion ends with some of it still there.
  for (int i = 0; i < 3000; ++i) std::ofstream(archive / ("part-" + std::to_string(i))) << i;

  display.closeAsWindowManager(window);
  EXPECT_EQ(program.waitForExit(), 0);
  EXPECT_FALSE(fs::exists(archive)) << "the private archive of the logs outlived the program";
  EXPECT_EQ(supportArchiveFolders(tmp), std::vector<fs::path>{});
}

}  // namespace
}  // namespace vv::test
