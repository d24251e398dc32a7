// The launcher as a program: a copy of the build layout (launcher, engine, plug-ins) with a probe
// application library in place of the real one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "launcher/child_process.h"
#include "support/display_required.h"

namespace vv::test {
namespace {

namespace fs = std::filesystem;

// Two digits for each byte, so "Az" becomes "417a" and an argument with spaces or line breaks
// stays one word on one line. Empty text becomes "-", which cannot be mistaken for a real dash,
// "2d". The probe application encodes the same way; both must change together.
std::string hex(const std::string& text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// bin/velvarine + bin/lib/... in a temporary folder.
class Layout {
 public:
  // Copies the launcher and its libraries out of the build. The probe takes the name
  // libvelvarine-app.so, the one the launcher loads; without withApp that name is absent.
  explicit Layout(bool withApp = true) {
    fs::path build = binaryDir();
    fs::path lib = fs::path(dir_.path()) / "lib";
    fs::create_directories(lib);
    fs::copy_file(build / "velvarine", program());
    for (const char* name : {"libvelvarine-engine.so", "libvelvarine-window-manager.so",
                             "libvelvarine-screen-retriever.so", "libvelvarine-url-launcher.so"})
      fs::copy_file(build / "lib" / name, lib / name);
    if (withApp)
      fs::copy_file(build / "tests" / "probe-app" / "libvelvarine-probe-app.so",
                    lib / "libvelvarine-app.so");
  }
  std::string program() const { return (fs::path(dir_.path()) / "velvarine").string(); }

 private:
  // Removes the copies when the layout ends, so a layout must outlive the children started from
  // it.
  TempDir dir_;
};

class LauncherProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) VV_DISPLAY_MISSING();
  }
  // A fresh copy for each test; as a member it outlives the child processes local to the test
  // body.
  Layout layout_;
};

TEST_F(LauncherProcess, ArgumentsAfterTheProgramNameReachTheEntryPointUnchangedAndInOrder) {
  // Covers what a careless hand-over would lose or interpret: an option, a space, an empty
  // argument, bytes beyond ASCII, and lone dashes.
  std::vector<std::string> args = {"--flag", "two words", "", "ünïcödé", "-", "--", "last"};
  std::vector<std::string> argv = {layout_.program()};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildProcess child(argv);

  // The probe prints this line after the last "arg" line, so once it is here every argument is in
  // lines().
  ASSERT_TRUE(child.waitForLine("argv-terminated"));
  std::vector<std::string> received;
  for (const auto& line : child.lines(ChildProcess::Stream::out))
    if (line.rfind("arg ", 0) == 0) received.push_back(line.substr(4));
  std::vector<std::string> expected;
  for (const auto& a : args) expected.push_back(hex(a));
  EXPECT_EQ(received, expected);
  // The program name is not counted: seven arguments give "argc 7". waitForLine searches from the
  // first line again, so asking for an earlier line works.
  EXPECT_EQ(child.waitForLine("argc"), "argc " + std::to_string(args.size()));
  EXPECT_EQ(child.waitForLine("argv-terminated"), "argv-terminated yes");
  child.closeInput();
  EXPECT_EQ(child.waitForExit(), 0);
}

TEST_F(LauncherProcess, NoArgumentsGiveAnEmptyList) {
  ChildProcess child({layout_.program()});
  EXPECT_EQ(child.waitForLine("argc"), "argc 0");
  // The end of its input makes the probe close its window, which is how these tests end it
  // normally.
  child.closeInput();
  EXPECT_EQ(child.waitForExit(), 0);
}

TEST_F(LauncherProcess, WindowIsShownAfterTheFirstFrameWithPlainTitleOnX11WithoutGnomeShell) {
  // Xvfb runs no window manager: GDK reports none by that name, so no header bar.
  ChildProcess child({layout_.program()});
  EXPECT_EQ(child.waitForLine("plugins"), "plugins ok");
  EXPECT_EQ(child.waitForLine("shown"), "shown titlebar=none title=Velvarine size=1280x720");
  child.closeInput();
  EXPECT_EQ(child.waitForExit(), 0);
}

TEST_F(LauncherProcess, TwoStartsAreTwoIndependentProcesses) {
  ChildProcess first({layout_.program(), "first"});
  // The first process keeps running while the second starts, because its input stays open.
  ASSERT_TRUE(first.waitForLine("shown"));
  ChildProcess second({layout_.program(), "second"});
  ASSERT_TRUE(second.waitForLine("shown"));

  // Both run their own application at the same time; neither handed over to the other.
  EXPECT_EQ(first.waitForLine("pid"), "pid " + std::to_string(first.pid()));
  EXPECT_EQ(second.waitForLine("pid"), "pid " + std::to_string(second.pid()));
  // "second" arrives as "7365636f6e64".
  EXPECT_EQ(second.waitForLine("arg "), "arg " + hex("second"));

  first.closeInput();
  EXPECT_EQ(first.waitForExit(), 0);
  EXPECT_EQ(kill(second.pid(), 0), 0) << "the second instance ended with the first";
  second.closeInput();
  EXPECT_EQ(second.waitForExit(), 0);
}

TEST_F(LauncherProcess, ClosingTheWindowReportsCloseAsksTheExitHookAndEndsTheProcess) {
  ChildProcess child({layout_.program()});
  ASSERT_TRUE(child.waitForLine("shown"));
  child.closeInput();  // the probe then closes its window as the user would
  // Reads both streams to their end, so the search below sees the complete output.
  EXPECT_EQ(child.waitForExit(), 0);
  const auto& out = child.lines(ChildProcess::Stream::out);
  auto close = std::find(out.begin(), out.end(), "event close");
  auto hook = std::find(out.begin(), out.end(), "exit requested");
  // Both must be found before their positions are compared; a missing line would otherwise pass as
  // the end position.
  ASSERT_NE(close, out.end());
  ASSERT_NE(hook, out.end());
  EXPECT_LT(close, hook) << "the window manager hears the close request before the exit hook";
}

// Not a LauncherProcess test, because that fixture's layout always includes the application
// library.
TEST(LauncherWithoutApp, EndsWithFailureAndSaysWhy) {
  if (!std::getenv("DISPLAY")) VV_DISPLAY_MISSING();
  Layout layout(/*withApp=*/false);
  ChildProcess child({layout.program()});
  EXPECT_EQ(child.waitForExit(), 1);
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(child.lines(ChildProcess::Stream::err).empty());
  EXPECT_NE(child.lines(ChildProcess::Stream::err).back().find("libvelvarine-app.so"),
            std::string::npos);
}

}  // namespace
}  // namespace vv::test
