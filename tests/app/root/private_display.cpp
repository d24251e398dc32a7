#include "private_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace vv::test {

namespace {

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const auto candidate = std::filesystem::path(folder) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

std::optional<unsigned long> cardinalProperty(Display* display, Window window, Atom property) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) != Success) {
    return std::nullopt;
  }
  std::optional<unsigned long> value;
  if (data && count == 1 && format == 32) value = *reinterpret_cast<unsigned long*>(data);
  if (data) XFree(data);
  return value;
}

}  // namespace

PrivateDisplay::PrivateDisplay() {
  const std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) return;
  // The server picks a free display number and writes it on its standard output.
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      xvfb, "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
  auto number = server_->waitForLine("", ChildProcess::Stream::out, std::chrono::seconds(30));
  if (!number || number->empty()) return;
  name_ = ":" + *number;
  display_ = XOpenDisplay(name_.c_str());
}

PrivateDisplay::~PrivateDisplay() {
  if (display_) XCloseDisplay(display_);
  if (server_) {
    server_->terminate();
    server_->waitForExit();
  }
}

unsigned long PrivateDisplay::focusWindowOf(pid_t pid) {
  const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, children[i], &attributes)) continue;
        if (attributes.map_state != IsViewable || attributes.override_redirect) continue;
        if (cardinalProperty(display_, children[i], pidAtom) == static_cast<unsigned long>(pid))
          found = children[i];
      }
      if (children) XFree(children);
    }
    if (found) {
      XSetInputFocus(display_, found, RevertToParent, CurrentTime);
      XSync(display_, False);
      return found;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

void PrivateDisplay::tap(unsigned long key, std::initializer_list<unsigned long> modifiers) {
  auto press = [this](unsigned long symbol, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), down ? True : False,
                      CurrentTime);
  };
  for (auto modifier : modifiers) press(modifier, true);
  press(key, true);
  press(key, false);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) press(*it, false);
  XSync(display_, False);
}

void PrivateDisplay::type(const std::string& text) {
  // Latin-1 letters and the space are their own key symbols.
  for (char c : text) tap(static_cast<unsigned char>(c));
}

void PrivateDisplay::closeAsWindowManager(unsigned long window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XSync(display_, False);
}

}  // namespace vv::test
