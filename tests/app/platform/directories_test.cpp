/*
 * Checks where the application's data and configuration folders are placed for given environment
 * variables. Each case sets or clears the variables through ScopedEnv objects, which put the old
 * values back when they go out of scope. DirectoryProvider::system() is called anew after each
 * change.
 */
#include "app/platform/directories.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace vv {
namespace {

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the object; the string
  // literals used here do.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string at once, because the text behind getenv's pointer may change with the
    // setenv or unsetenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DirectoryProvider, FollowsTheXdgBaseDirectoryRules) {
  struct Case {
    std::optional<std::string> dataHome, configHome;
    std::string support, config;
  };
  // An empty or a relative value is treated like a missing one: the folder then falls back to the
  // one below HOME.
  const std::vector<Case> cases = {
      {"/xdg/data", "/xdg/config", "/xdg/data/velvarine", "/xdg/config/velvarine"},
      {std::nullopt, std::nullopt, "/home/u/.local/share/velvarine", "/home/u/.config/velvarine"},
      {"", "", "/home/u/.local/share/velvarine", "/home/u/.config/velvarine"},
      {"relative/data", "relative", "/home/u/.local/share/velvarine", "/home/u/.config/velvarine"},
  };
  ScopedEnv home("HOME", "/home/u");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.support);
    // Scoped to the loop body, so the variables are restored before the next case sets its own.
    ScopedEnv data("XDG_DATA_HOME", c.dataHome);
    ScopedEnv config("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(DirectoryProvider::system().applicationSupportDirectory(), c.support);
    EXPECT_EQ(DirectoryProvider::system().configDirectory(), c.config);
  }
  EXPECT_FALSE(DirectoryProvider::system().temporaryDirectory().empty());
}

}  // namespace
}  // namespace vv
