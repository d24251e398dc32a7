// SystemBrightness against a real D-Bus daemon with a stand-in settings portal, and against the
// GTK settings it falls back to.

#include "app/theme/gtk/system_brightness.h"

#include <giomm/dbusintrospection.h>
#include <glibmm/spawn.h>
#include <gtest/gtest.h>
#include <gtkmm/settings.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Drives SystemBrightness over a private message bus on which a fake portal in the same process
// answers reads and emits change signals. The fixture starts a daemon per test, the portal claims
// its well-known name on one connection, and the object under test gets another. Replies and
// signals arrive through the main loop, so tests wait with settle() or runUntil() before they
// check a portal result. The fixture also sets the GTK theme name, which decides when the portal
// has no preference or is absent.
constexpr const char* kIntrospection = R"xml(
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <method name="ReadOne">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
  </interface>
</node>)xml";

// A private message bus for one test.
class PrivateBus {
 public:
  // Starts the daemon and blocks until it has printed its address, at which point clients can
  // connect. On failure address_ stays empty and running() returns false, so the fixture skips the
  // test instead of failing it.
  PrivateBus() {
    int out = -1;
    // The daemon's complaints (it cannot raise its file limit as a normal user) are noise here.
    std::vector<std::string> argv = {
        "sh", "-c", "exec dbus-daemon --session --nofork --print-address=1 2>/dev/null"};
    try {
      // The exec in the command replaces the shell, so the process id is the daemon's own and the
      // destructor's SIGTERM reaches it.
      Glib::spawn_async_with_pipes("", argv, Glib::SPAWN_SEARCH_PATH, Glib::SlotSpawnChildSetup(),
                                   &pid_, nullptr, &out, nullptr);
    } catch (const Glib::Error&) {
      return;
    }
    std::string line;
    // Reads byte by byte up to the newline. If dbus-daemon is not installed, the shell exits, the
    // pipe closes, read() returns 0 and the line stays empty.
    char c;
    while (read(out, &c, 1) == 1 && c != '\n') line += c;
    close(out);
    address_ = line;
  }
  // The check on pid_ matters: kill() with process id 0 would signal the test program's own
  // process group.
  ~PrivateBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return !address_.empty(); }
  // Each call opens a new connection, so the portal and the client are separate peers on the bus.
  // The message bus flag makes the connection register with the daemon and receive a unique name,
  // without which it could not own a name or be addressed.
  Glib::RefPtr<Gio::DBus::Connection> connect() const {
    return Gio::DBus::Connection::create_for_address_sync(
        address_, Gio::DBus::CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                      Gio::DBus::CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
  }

 private:
  GPid pid_ = 0;
  std::string address_;
};

// The settings portal as a desktop provides it: one colour-scheme value.
class FakePortal {
 public:
  // Registers the object before requesting the name, so whoever sees the name owned also finds the
  // object behind it. The synchronous request means that the bus has answered before a test
  // creates its SystemBrightness.
  FakePortal(const PrivateBus& bus, unsigned colorScheme, bool hasReadOne)
      : connection_(bus.connect()), colorScheme_(colorScheme), hasReadOne_(hasReadOne) {
    auto node = Gio::DBus::NodeInfo::create_for_xml(kIntrospection);
    vtable_ = std::make_unique<Gio::DBus::InterfaceVTable>(
        sigc::mem_fun(*this, &FakePortal::onMethodCall));
    connection_->register_object("/org/freedesktop/portal/desktop",
                                 node->lookup_interface("org.freedesktop.portal.Settings"),
                                 *vtable_);
    connection_->call_sync(
        "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        Glib::VariantContainerBase::create_tuple(
            {Glib::Variant<Glib::ustring>::create("org.freedesktop.portal.Desktop"),
             Glib::Variant<guint32>::create(0)}),
        {}, "org.freedesktop.DBus");
  }

  // Closing the connection makes the bus drop the portal's name, which lets the next portal on the
  // same bus claim it.
  ~FakePortal() { connection_->close_sync(); }

  // Emits SettingChanged to all listeners, as the destination is left empty, and flushes so that
  // the message has left when the call returns. The value is wrapped in a variant because the
  // signal declares type v. Later reads answer with the last value passed here, whatever its key.
  void change(const std::string& ns, const std::string& key, unsigned value) {
    colorScheme_ = value;
    connection_->emit_signal(
        "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged", {},
        Glib::VariantContainerBase::create_tuple(
            {Glib::Variant<Glib::ustring>::create(ns), Glib::Variant<Glib::ustring>::create(key),
             Glib::Variant<Glib::VariantBase>::create(Glib::Variant<guint32>::create(value))}));
    connection_->flush_sync();
  }

  // Method calls received, including those answered with an error.
  int reads = 0;

 private:
  // Answers according to the age of portal being played. With colour scheme 1, ReadOne returns a
  // variant holding 1, while Read returns a variant holding a variant holding 1. Without
  // hasReadOne_, ReadOne falls through to the UnknownMethod error, which is the client's cue to
  // try Read.
  void onMethodCall(const Glib::RefPtr<Gio::DBus::Connection>&, const Glib::ustring&,
                    const Glib::ustring&, const Glib::ustring&, const Glib::ustring& method,
                    const Glib::VariantContainerBase&,
                    const Glib::RefPtr<Gio::DBus::MethodInvocation>& invocation) {
    ++reads;
    auto number = Glib::Variant<guint32>::create(colorScheme_);
    if (method == "ReadOne" && hasReadOne_) {
      invocation->return_value(Glib::VariantContainerBase::create_tuple(
          Glib::Variant<Glib::VariantBase>::create(number)));
    } else if (method == "Read") {
      // Read wraps the value in a second variant.
      invocation->return_value(
          Glib::VariantContainerBase::create_tuple(Glib::Variant<Glib::VariantBase>::create(
              Glib::Variant<Glib::VariantBase>::create(number))));
    } else {
      invocation->return_dbus_error("org.freedesktop.DBus.Error.UnknownMethod", "no " + method);
    }
  }

  Glib::RefPtr<Gio::DBus::Connection> connection_;
  // Kept as a member so that the handler table lives as long as the object registered with it.
  std::unique_ptr<Gio::DBus::InterfaceVTable> vtable_;
  unsigned colorScheme_;
  bool hasReadOne_;
};

// Holds the bus for the whole test. Portals and SystemBrightness objects are locals of the test
// body, so they are destroyed before the daemon is stopped.
class SystemBrightnessTest : public testing::Test {
 protected:
  // Both early exits come before settings_ is assigned. The theme is set to Adwaita so that the
  // fallback starts out light whatever the user has configured.
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    if (!bus_.running()) GTEST_SKIP() << "dbus-daemon is not available";
    settings_ = Gtk::Settings::get_default();
    savedThemeName_ = settings_->property_gtk_theme_name().get_value();
    setGtkTheme("Adwaita");
  }
  // Runs after a skipped SetUp() too, when settings_ is still null. The theme name is shared by
  // the whole process, so it has to be put back for later tests.
  void TearDown() override {
    if (settings_) setGtkTheme(savedThemeName_);
  }
  void setGtkTheme(const Glib::ustring& name) { settings_->property_gtk_theme_name() = name; }

  // Waits for the first portal answer (or its failure) to have been handled.
  static void settle(const SystemBrightness& brightness) {
    ASSERT_TRUE(test::runUntil([&] { return brightness.settled().isDone(); }));
  }

  PrivateBus bus_;
  Glib::RefPtr<Gtk::Settings> settings_;
  Glib::ustring savedThemeName_;
};

struct PortalCase {
  unsigned colorScheme;
  const char* gtkTheme;
  Brightness expected;
};

// The first two cases set the theme against the portal: 1 gives dark under Adwaita and 2 gives
// light under Adwaita-dark. With 0 the theme decides, and the unknown value 7 is treated like 0. A
// new portal and a new object per case keep earlier answers out.
TEST_F(SystemBrightnessTest, PortalPreferenceWinsAndNoPreferenceFallsBackToGtk) {
  for (const PortalCase& c :
       {PortalCase{1, "Adwaita", Brightness::dark},
        PortalCase{2, "Adwaita-dark", Brightness::light},
        PortalCase{0, "Adwaita-dark", Brightness::dark},
        PortalCase{0, "Adwaita", Brightness::light}, PortalCase{7, "Adwaita", Brightness::light}}) {
    setGtkTheme(c.gtkTheme);
    FakePortal portal(bus_, c.colorScheme, true);
    SystemBrightness brightness(bus_.connect());
    settle(brightness);
    EXPECT_EQ(brightness.brightness(), c.expected) << c.colorScheme << " " << c.gtkTheme;
  }
}

TEST_F(SystemBrightnessTest, OlderPortalsAreReadWithRead) {
  FakePortal portal(bus_, 1, false);
  SystemBrightness brightness(bus_.connect());
  std::optional<Brightness> notified;
  // Connected before the main loop runs again, so the portal's answer cannot slip past the
  // handler. Under Adwaita the fallback is light, so the answer 1 is a real change and is
  // signalled.
  brightness.signalChanged().connect([&](Brightness value) { notified = value; });
  ASSERT_TRUE(test::runUntil([&] { return notified.has_value(); }));
  EXPECT_EQ(*notified, Brightness::dark);
  EXPECT_EQ(portal.reads, 2);  // ReadOne refused, then Read
}

TEST_F(SystemBrightnessTest, FollowsPortalChangesAndIgnoresOtherSettings) {
  FakePortal portal(bus_, 2, true);
  SystemBrightness brightness(bus_.connect());
  settle(brightness);
  std::vector<Brightness> notified;
  brightness.signalChanged().connect([&](Brightness value) { notified.push_back(value); });

  portal.change("org.freedesktop.appearance", "color-scheme", 1);
  ASSERT_TRUE(test::runUntil([&] { return notified.size() == 1; }));
  EXPECT_EQ(brightness.brightness(), Brightness::dark);

  // Signals from one sender arrive in order, so these three are handled before the final change to
  // 2. The first has the wrong key, the second the wrong namespace, and the third repeats the
  // current value.
  portal.change("org.freedesktop.appearance", "accent-color", 2);
  portal.change("org.gnome.desktop.interface", "color-scheme", 2);
  portal.change("org.freedesktop.appearance", "color-scheme", 1);  // unchanged: no signal
  portal.change("org.freedesktop.appearance", "color-scheme", 2);
  ASSERT_TRUE(test::runUntil([&] { return notified.size() == 2; }));
  EXPECT_EQ(notified, (std::vector<Brightness>{Brightness::dark, Brightness::light}));
}

TEST_F(SystemBrightnessTest, WithoutAPortalFollowsTheGtkTheme) {
  // No portal owns the name on this bus, so the reads fail; settle() counts that failure as an
  // answer too.
  auto client = bus_.connect();
  SystemBrightness brightness(client);
  settle(brightness);
  EXPECT_EQ(brightness.brightness(), Brightness::light);
  std::vector<Brightness> notified;
  brightness.signalChanged().connect([&](Brightness value) { notified.push_back(value); });

  // Setting a GTK property notifies its listeners at once, so both changes are recorded without
  // running the main loop.
  setGtkTheme("Adwaita-dark");
  setGtkTheme("Adwaita");
  EXPECT_EQ(notified, (std::vector<Brightness>{Brightness::dark, Brightness::light}));
}

// Only 1 and 2 express a preference. Other numbers give nullopt, which leaves the choice to the
// GTK theme.
TEST(SystemBrightnessValuesTest, PortalValuesMapToBrightness) {
  EXPECT_EQ(SystemBrightness::fromPortalColorScheme(1), Brightness::dark);
  EXPECT_EQ(SystemBrightness::fromPortalColorScheme(2), Brightness::light);
  EXPECT_EQ(SystemBrightness::fromPortalColorScheme(0), std::nullopt);
  EXPECT_EQ(SystemBrightness::fromPortalColorScheme(3), std::nullopt);
}

}  // namespace
}  // namespace vv
