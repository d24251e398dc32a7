#pragma once
// What the engine hands the application library: the entry point's signature and the host object.
// The application library reaches GTK, the plug-ins and the exit request only through the host.
// This header pulls in no toolkit header, so GTK-free code may name the host.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

typedef struct _GtkContainer GtkContainer;

namespace vv {

// Answers an exit request: true lets the window close.
using ExitRequestReply = std::function<void(bool mayExit)>;
// Asked when the user closes the window. It must call `reply` exactly once, now or later.
using ExitRequestHook = std::function<void(ExitRequestReply reply)>;

class EngineHost {
 public:
  virtual ~EngineHost() = default;

  // Where the application puts its widget tree (one child). Borrowed; lives as long as the host.
  virtual GtkContainer* container() = 0;

  // The interface a plug-in published under `interfaceName`, or null when the plug-in is not
  // registered or did not publish it. The shared pointer keeps the interface alive.
  virtual std::shared_ptr<void> findPluginInterface(const std::string& pluginName,
                                                    const std::string& interfaceName) = 0;

  // Adds a hook asked, in the order added, when the window is about to close; the window closes
  // when every hook answered yes. Returns an id for `removeExitRequestHook`.
  virtual int addExitRequestHook(ExitRequestHook hook) = 0;
  // Removing an unknown or already removed id does nothing.
  virtual void removeExitRequestHook(int id) = 0;

  // Typed lookup: plug-ins publish an interface type under its type name.
  template <class T>
  std::shared_ptr<T> findPlugin(const std::string& pluginName) {
    return std::static_pointer_cast<T>(findPluginInterface(pluginName, typeid(T).name()));
  }
};

// The application library's entry point: `extern "C" void velvarine_app_main(int argc,
// const char* const* argv, vv::EngineHost* host)`. `argv` holds the command line after the program
// path (NULL-terminated); it and the host stay valid while the engine view exists. Called once, on
// the UI thread, from the main loop after the view was realized and the plug-ins registered.
using AppEntryPoint = void (*)(int argc, const char* const* argv, EngineHost* host);
inline constexpr const char* kAppEntryPointSymbol = "velvarine_app_main";

}  // namespace vv
