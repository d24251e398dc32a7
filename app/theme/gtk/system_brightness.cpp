/*
 * Combines two sources into one current brightness: the portal's value when it has a preference,
 * otherwise the GTK settings. Both feed State::update(), which stores the result and emits the
 * signal only on a real change. The constructor takes an immediate reading from GTK, then connects
 * to the portal, first fetching the session bus on a worker thread if none was given. State lives
 * behind a shared_ptr, and the asynchronous callbacks hold only weak pointers to it, so replies
 * that arrive after destruction are dropped.
 */
#include "app/theme/gtk/system_brightness.h"

#include <gio/gio.h>
#include <giomm/cancellable.h>
#include <glibmm/main.h>
#include <gtkmm/settings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/services/log/debug_print.h"

namespace vv {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr const char* kAppearanceNamespace = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
// Applies to each call separately. If ReadOne and then Read both go unanswered, settled()
// completes only after about 10 seconds.
constexpr int kPortalTimeoutMs = 5000;

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  // Besides giving the right answer for short texts, this keeps std::equal from running past the
  // start of text, since it takes its length from suffix alone. "Adwaita-Dark" with "-dark" is
  // compared from the back: k, r, a, D, -.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// The portal wraps the value in one or two variants depending on the method; unwrap to the
// number.
std::optional<unsigned> colorSchemeFrom(GVariant* value) {
  // Takes a reference of its own so that the loop can release each layer in the same way, leaving
  // the caller's value untouched. A uint32 1 inside two variants takes two rounds and yields 1; a
  // value of another type yields nullopt, which counts as no preference.
  GVariant* current = g_variant_ref(value);
  while (current && g_variant_is_of_type(current, G_VARIANT_TYPE_VARIANT)) {
    GVariant* inner = g_variant_get_variant(current);
    g_variant_unref(current);
    current = inner;
  }
  std::optional<unsigned> result;
  if (current && g_variant_is_of_type(current, G_VARIANT_TYPE_UINT32)) {
    result = g_variant_get_uint32(current);
  }
  if (current) g_variant_unref(current);
  return result;
}

}  // namespace

struct SystemBrightness::State : std::enable_shared_from_this<State> {
  Glib::RefPtr<Gio::DBus::Connection> bus;
  Glib::RefPtr<Gio::Cancellable> cancellable = Gio::Cancellable::create();
  guint subscription = 0;
  std::optional<Brightness> portal;  // the portal's answer while it has a preference
  Brightness current = Brightness::light;
  sigc::signal<void(Brightness)> changed;
  Promise<Unit> settled;
  sigc::connection themeNameConnection;
  sigc::connection preferDarkConnection;

  ~State() {
    // Cancels a bus lookup or portal call still under way. The GTK settings handlers capture a
    // plain this and the settings object outlives State, so they must be disconnected here.
    cancellable->cancel();
    if (bus && subscription != 0) bus->signal_unsubscribe(subscription);
    themeNameConnection.disconnect();
    preferDarkConnection.disconnect();
  }

  // Every source calls this after a change, and the whole decision is made afresh. With the portal
  // at dark, a new GTK theme name changes nothing; once the portal's value is cleared, that name
  // counts again.
  void update() {
    const Brightness next =
        portal.value_or(gtkSettingsPreferDark() ? Brightness::dark : Brightness::light);
    if (next == current) return;
    // Stored before the signal goes out, so a handler that calls brightness() already sees the new
    // value.
    current = next;
    changed.emit(current);
  }

  void watchGtkSettings() {
    auto settings = Gtk::Settings::get_default();
    // Without a default screen there are no settings to watch, and the portal remains the only
    // source of changes.
    if (!settings) return;
    themeNameConnection =
        settings->property_gtk_theme_name().signal_changed().connect([this] { update(); });
    preferDarkConnection =
        settings->property_gtk_application_prefer_dark_theme().signal_changed().connect(
            [this] { update(); });
  }

  void connectPortal(const Glib::RefPtr<Gio::DBus::Connection>& connection) {
    bus = connection;
    std::weak_ptr<State> weak = weak_from_this();
    // Subscribes before the first read, so that a change made between the two is not missed.
    subscription = bus->signal_subscribe(
        [weak](const Glib::RefPtr<Gio::DBus::Connection>&, const Glib::ustring&,
               const Glib::ustring&, const Glib::ustring&, const Glib::ustring&,
               const Glib::VariantContainerBase& parameters) {
          auto self = weak.lock();
          if (!self || parameters.get_n_children() < 3) return;
          Glib::VariantBase ns;
          Glib::VariantBase key;
          Glib::VariantBase value;
          parameters.get_child(ns, 0);
          parameters.get_child(key, 1);
          parameters.get_child(value, 2);
          const char* nsText = g_variant_get_string(ns.gobj(), nullptr);
          const char* keyText = g_variant_get_string(key.gobj(), nullptr);
          // The subscription's last argument already narrows the signals to the appearance
          // namespace, but that holds other keys too, so the key is checked here.
          if (std::string(nsText) != kAppearanceNamespace ||
              std::string(keyText) != kColorSchemeKey)
            return;
          self->setPortalValue(colorSchemeFrom(value.gobj()));
        },
        kPortalName, kSettingsInterface, "SettingChanged", kPortalPath, kAppearanceNamespace);
    read("ReadOne");
  }

  // ReadOne is the current method; portals older than version 2 only have Read.
  void read(const char* method) {
    std::weak_ptr<State> weak = weak_from_this();
    const std::string methodName = method;
    auto parameters = Glib::VariantContainerBase::create_tuple(
        {Glib::Variant<Glib::ustring>::create(kAppearanceNamespace),
         Glib::Variant<Glib::ustring>::create(kColorSchemeKey)});
    bus->call(
        kPortalPath, kSettingsInterface, method, parameters,
        [weak, methodName](const Glib::RefPtr<Gio::AsyncResult>& result) {
          auto self = weak.lock();
          if (!self) return;
          try {
            Glib::VariantContainerBase reply = self->bus->call_finish(result);
            Glib::VariantBase value;
            reply.get_child(value, 0);
            // The value is applied before settled resolves, so a caller who waited for it reads
            // the portal's brightness and not the first GTK guess.
            self->setPortalValue(colorSchemeFrom(value.gobj()));
            self->settled.resolve(Unit{});
          } catch (const Glib::Error& error) {
            // Any error from ReadOne leads to one try with Read, and settled stays open meanwhile.
            // An error from Read ends the attempt, so there is no endless retry; a cancelled call
            // is not retried either.
            if (methodName == "ReadOne" && !self->cancellable->is_cancelled()) {
              self->read("Read");
              return;
            }
            // No portal (or no such setting): the GTK settings decide.
            debugPrint(std::string("SystemBrightness: settings portal unavailable: ") +
                       error.what());
            self->settled.resolve(Unit{});
          }
        },
        cancellable, kPortalName, kPortalTimeoutMs);
  }

  // An empty value, 0 or an unknown number clears the stored preference. For example, 1 makes the
  // result dark, and a later 0 hands the decision back to the GTK settings.
  void setPortalValue(std::optional<unsigned> value) {
    portal = value ? fromPortalColorScheme(*value) : std::nullopt;
    update();
  }
};

SystemBrightness::SystemBrightness(Glib::RefPtr<Gio::DBus::Connection> bus)
    : state_(std::make_shared<State>()) {
  // Set directly instead of through update(), so construction emits no signal and brightness() is
  // usable at once.
  state_->current = gtkSettingsPreferDark() ? Brightness::dark : Brightness::light;
  state_->watchGtkSettings();
  if (bus) {
    state_->connectPortal(bus);
    return;
  }
  // Finding the session bus may start a helper process when no bus is advertised: a pool
  // thread does it, and the answer comes back on this thread's main loop.
  auto* weak = new std::weak_ptr<State>(state_);
  GTask* task = g_task_new(
      nullptr, state_->cancellable->gobj(),
      [](GObject*, GAsyncResult* result, gpointer data) {
        // Takes ownership of the heap-allocated weak pointer, which is thereby freed on every path
        // out of this callback.
        std::unique_ptr<std::weak_ptr<State>> weak(static_cast<std::weak_ptr<State>*>(data));
        GError* error = nullptr;
        auto* connection =
            static_cast<GDBusConnection*>(g_task_propagate_pointer(G_TASK(result), &error));
        auto self = weak->lock();
        if (!self) {
          if (connection) g_object_unref(connection);
          if (error) g_error_free(error);
          return;
        }
        if (connection) {
          self->connectPortal(Glib::wrap(connection));  // takes the reference
          return;
        }
        debugPrint(std::string("SystemBrightness: no session bus: ") +
                   (error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        self->settled.resolve(Unit{});
      },
      weak);
  // The worker touches only the task and the cancellable, never State, which belongs to the UI
  // thread. The unref function given with the connection releases it if the result is never
  // collected, as after a cancellation.
  g_task_run_in_thread(task, [](GTask* task, gpointer, gpointer, GCancellable* cancellable) {
    GError* error = nullptr;
    if (GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable, &error)) {
      g_task_return_pointer(task, bus, g_object_unref);
    } else {
      g_task_return_error(task, error);
    }
  });
  // Drops only the constructor's reference; the running task holds its own until the callback has
  // finished.
  g_object_unref(task);
}

SystemBrightness::~SystemBrightness() = default;

Brightness SystemBrightness::brightness() const {
  return state_->current;
}

Future<Unit> SystemBrightness::settled() const {
  return state_->settled.future();
}

sigc::signal<void(Brightness)>& SystemBrightness::signalChanged() {
  return state_->changed;
}

bool SystemBrightness::gtkSettingsPreferDark() {
  // A dark suffix in GTK_THEME decides at once, for example "Adwaita:dark". Any other value falls
  // through to the settings below.
  if (const char* forced = std::getenv("GTK_THEME")) {
    if (endsWithIgnoringCase(forced, ":dark") || endsWithIgnoringCase(forced, "-dark")) return true;
  }
  auto settings = Gtk::Settings::get_default();
  if (!settings) return false;
  if (settings->property_gtk_application_prefer_dark_theme().get_value()) return true;
  return endsWithIgnoringCase(settings->property_gtk_theme_name().get_value(), "-dark");
}

std::optional<Brightness> SystemBrightness::fromPortalColorScheme(unsigned value) {
  switch (value) {
    case 1:
      return Brightness::dark;
    case 2:
      return Brightness::light;
    default:
      return std::nullopt;
  }
}

}  // namespace vv
