// The URL launcher plug-in against a desktop of our own: a temporary XDG data and configuration
// folder with one handler (a fake external program) registered as the default for "vvtest:".

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugins/url_launcher/gio_url_launcher.h"
#include "support/gtk_harness.h"

namespace vv {
namespace {

namespace fs = std::filesystem;

// GIO reads the XDG folders once, so the fake desktop is set up before anything else runs.
struct FakeDesktop {
  fs::path root;
  fs::path output;

  FakeDesktop() {
    // mkdtemp writes the chosen name over the six X's, so it needs this writable string rather
    // than a temporary or a literal.
    std::string pattern = (fs::temp_directory_path() / "vv-url-XXXXXX").string();
    root = mkdtemp(pattern.data());
    // Nothing creates this file during setup. Its appearance is how a test learns that the handler
    // has run.
    output = root / "handler-arguments";
    fs::create_directories(root / "data" / "applications");
    fs::create_directories(root / "config");
    // Takes the place of the system-wide XDG folders, so handlers installed on the machine cannot
    // change the results.
    fs::create_directories(root / "empty");

    fs::path handler = root / "handler.sh";
    // The script writes the argument count, then one argument per line, to a .tmp file and renames
    // it. A rename within one folder is atomic, so a test that sees the output sees all of it. The
    // stream is a temporary, closed at the end of this statement and so before the script can run.
    std::ofstream(handler)
        << "#!/bin/sh\n"
        << "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '"
        << output.string() << ".tmp'\n"
        << "mv '" << output.string() << ".tmp' '" << output.string() << "'\n";
    chmod(handler.c_str(), 0755);
    std::ofstream(root / "data" / "applications" / "vvtest-handler.desktop")
        << "[Desktop Entry]\nType=Application\nName=Test handler\nExec=" << handler.string()
        << " %u\nMimeType=x-scheme-handler/vvtest;\n";
    std::ofstream(root / "config" / "mimeapps.list")
        << "[Default Applications]\nx-scheme-handler/vvtest=vvtest-handler.desktop\n";

    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "empty").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (root / "empty").c_str(), 1);
  }
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  ~FakeDesktop() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};
// A global, so its constructor sets the environment before a test body runs.
FakeDesktop desktop;

// Keeps the main loop turning while the future is pending, so that work finishing through
// main-loop callbacks can complete before get().
template <class T>
T await(const Future<T>& future) {
  EXPECT_TRUE(test::runUntil([&] { return future.isDone(); }));
  return future.get();
}

TEST(GioUrlLauncher, CanLaunchOnlyWhatTheDesktopHasAHandlerFor) {
  GioUrlLauncher launcher;
  struct Case {
    const char* url;
    bool expected;
  };
  // The second address shows that the scheme matches in any letter case and needs no "//" after
  // it.
  for (const Case& c :
       {Case{"vvtest://host/page", true}, Case{"VVTEST:opaque", true},
        Case{"nohandler://host", false}, Case{"not an address", false}, Case{"", false}}) {
    EXPECT_EQ(await(launcher.canLaunch(c.url)), c.expected) << c.url;
  }
}

TEST(GioUrlLauncher, HandsTheAddressOverAsOneUnchangedArgument) {
  // Removes earlier output, so the file seen below comes from this launch.
  fs::remove(desktop.output);
  GioUrlLauncher launcher;
  // Holds characters a shell would act on: $(), backticks, semicolon, quotes and pipe. The %20
  // shows that escapes are passed on undecoded.
  const std::string url = "vvtest://host/a%20b?x=$(touch%20pwned)&y=`id`;z='q'|w";
  EXPECT_TRUE(await(launcher.launch(url)));
  // The handler is a separate process and may still be writing when launch() reports success.
  ASSERT_TRUE(test::runUntil([&] { return fs::exists(desktop.output); }));
  std::ifstream in(desktop.output);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, url);
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST(GioUrlLauncher, LaunchWithoutAHandlerReportsFailure) {
  GioUrlLauncher launcher;
  EXPECT_FALSE(await(launcher.launch("nohandler://host")));
  EXPECT_FALSE(await(launcher.launch("not an address")));
}

}  // namespace
}  // namespace vv
