#pragma once
// An X server of the test's own for a program it drives as a person would: real key presses
// (XTest) and the window manager's close request. Other tests run side by side on the shared
// display; input sent there could land in their windows.

#include <sys/types.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "launcher/child_process.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests that use this

namespace vv::test {

class PrivateDisplay {
 public:
  // Starts Xvfb; `available()` is false when it cannot be started.
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool available() const { return display_ != nullptr; }
  // ":N", for the DISPLAY of the program under test.
  const std::string& name() const { return name_; }

  // The shown top-level window of process `pid` (0 when none appears within a generous limit),
  // given the keyboard focus.
  unsigned long focusWindowOf(pid_t pid);
  // Presses and releases `key` (an X key symbol) while holding `modifiers`.
  void tap(unsigned long key, std::initializer_list<unsigned long> modifiers = {});
  // Types lower-case letters and spaces.
  void type(const std::string& text);
  // Asks `window` to close as a window manager does when the user clicks its close button
  // (WM_DELETE_WINDOW).
  void closeAsWindowManager(unsigned long window);

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
  _XDisplay* display_ = nullptr;
};

}  // namespace vv::test
