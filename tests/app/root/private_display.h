#pragma once
// An X server of the test's own (support/private_x_server.h) for a program it drives as a person
// would: real key presses (XTest) and the window manager's close request. Other tests run side by
// side on the shared display; input sent there could land in their windows.

#include <sys/types.h>

#include <initializer_list>
#include <string>

#include "support/private_x_server.h"

struct _XDisplay;  // Xlib's Display, kept out of the tests that use this

namespace vv::test {

class PrivateDisplay {
 public:
  // Starts the server and connects to it; `available()` is false when it cannot be started.
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool available() const { return display_ != nullptr; }
  // ":N", for the DISPLAY of the program under test.
  const std::string& name() const { return server_.name(); }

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
  PrivateXServer server_{"1280x1024x24"};
  _XDisplay* display_ = nullptr;
};

}  // namespace vv::test
