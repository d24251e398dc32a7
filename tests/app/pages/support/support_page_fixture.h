/*
 * Puts a support page into a route overlay inside a real window and replaces what the page would
 * reach outside the process: mail launcher, composer, file revealer, metadata and folders. SetUp()
 * prepares the service and the window, but the page is built when a test calls page(), so a test
 * can first change the answers. Tests then fill the form, click, and use waitForDialog() and the
 * text and button finders to look into the dialog on top. The fakes record their calls in members
 * of the fixture. TearDown() takes the routes, page and overlay apart before the scheduler is
 * withdrawn.
 */
#pragma once
// The support page in a window's route overlay under a real X server, over a support e-mail
// service pointed at temporary folders, a fake "chmod" on PATH and a test URL launcher.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "app/pages/support/support_page.h"
#include "app/platform/glib_scheduler.h"
#include "app/platform/test_files.h"
#include "app/platform/test_url_launcher.h"
#include "app/toolkit/route_overlay.h"
#include "support/gtkmm_harness.h"

namespace vv::test {

// Every label text below `widget`, in tree order.
inline void collectTexts(Gtk::Widget& widget, std::vector<std::string>& out) {
  // A label is recorded before its container's next children are visited, so the texts come out in
  // the order in which the widgets were added or packed.
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) out.push_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectTexts(*child, out);
  }
}
inline std::vector<std::string> textsOf(Gtk::Widget& widget) {
  std::vector<std::string> out;
  collectTexts(widget, out);
  return out;
}

// The button below `widget` whose label (or a label inside it) reads `text`.
inline Gtk::Button* findButton(Gtk::Widget& widget, const std::string& text) {
  if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) {
    auto texts = textsOf(*button);
    // A button built around its own child widget has no label property, so a single label found
    // inside counts as its text. A button with two labels matches neither way, unless its own
    // label property is `text`.
    if (button->get_label() == text || (texts.size() == 1 && texts[0] == text)) return button;
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      // Depth first, and the first match wins: where two buttons read the same, the earlier one in
      // the tree is returned.
      if (Gtk::Button* found = findButton(*child, text)) return found;
    }
  }
  return nullptr;
}

// Collects the widgets of type T from `widget` downwards, itself included, in tree order. The
// search goes on below a match, so nested matches are found too.
template <class T>
inline void findAll(Gtk::Widget& widget, std::vector<T*>& out) {
  if (auto* match = dynamic_cast<T*>(&widget)) out.push_back(match);
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) findAll(*child, out);
  }
}

// GTK before the fixture's widget members.
struct GtkFirst {
  // Base classes are constructed before the members of the derived class, so GTK is set up by the
  // time window_, root_ and outside_ are created. As a member, this would depend on its place in
  // the list.
  GtkFirst() { gtkAvailable(); }
};

class SupportPageTest : public ::testing::Test, private GtkFirst {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    scheduler_ = std::make_unique<GlibScheduler>();
    // The global instance has to be there before the overlay and the page are made, and it must be
    // the same scheduler that the overlay gets.
    Scheduler::setInstance(scheduler_.get());
    // The script writes each argument on a line of its own and then runs the real chmod, so
    // permissions do change. A call with "700" and a path is recorded as two lines.
    programs_.addScript("chmod", "printf '%s\\n' \"$@\" >> '" + programs_.argsPath("chmod") +
                                     "'\nexec /bin/chmod \"$@\"\n");
    writeFile(logsDir_ + "/velvarine.log", "[2024-01-01T00:00:00.000] started\n");
    service_.supportAddress = "help@velvarine.test";
    // The lambdas capture the fixture and read its members when they are called, so a test may
    // still set canAttach_ or revealAnswer_ after this point.
    service_.logsDirectoryProvider = [this] { return std::optional<std::string>(logsDir_); };
    service_.temporaryDirectoryProvider = [this] { return tempDir_; };
    std::filesystem::create_directories(tempDir_);
    service_.mailtoLauncher = &launcher_;
    service_.metadataProvider = [] {
      return Future<SupportMetadata>::ready({{"app", "Velvarine"},
                                             {"version", "1.2.3"},
                                             {"build", "45"},
                                             {"platform", "linux"},
                                             {"os", "Debian 12"}});
    };
    // Swallows the errors that the service reports, keeping the log folder as the test wrote it.
    service_.errorLogger = [](const std::string&, std::optional<std::string>) {
      return readyUnit();
    };
    service_.attachmentCapabilityProvider = [this] { return Future<bool>::ready(canAttach_); };
    service_.emailComposerInvoker = [this](const EmailMessage&) {
      ++composerOpened_;
      return readyUnit();
    };
    service_.fileRevealer = [this](const std::string& path) {
      revealed_.push_back(path);
      return Future<bool>::ready(revealAnswer_);
    };
    overlay_ = std::make_unique<RouteOverlay>(*scheduler_);
    outside_.set_label("Support");
    root_.pack_start(outside_, false, false);
    root_.pack_start(*overlay_, true, true);
    window_.set_default_size(1000, 900);
    window_.add(root_);
  }
  void TearDown() override {
    if (page_) {
      while (overlay_->depth() > 0) overlay_->currentRoute().close();
    }
    // root_ outlives the overlay, which is destroyed below, so the overlay is taken out of its
    // container first.
    if (overlay_) root_.remove(*overlay_);
    page_.reset();
    overlay_.reset();
    // scheduler_ is destroyed with the fixture; clearing the instance leaves no global pointer to
    // it.
    Scheduler::setInstance(nullptr);
  }

  SupportPage& page() {
    // The callback stands for the hub beside the page: it takes the focus when Tab leaves the
    // form, and counts how often that happens. Call page() before fillForm(), which uses page_
    // unchecked.
    page_ = std::make_unique<SupportPage>(service_, true, [this] {
      ++exitFocusCalls_;
      outside_.grab_focus();
      return true;
    });
    overlay_->setPage(*page_);
    showAndWait(window_);
    return *page_;
  }

  void fillForm(const std::string& summary = "Crash on start",
                const std::string& description = "It crashed.") {
    // Replaces what the fields hold, so it can be called repeatedly on the same page.
    page_->summaryField().set_text(summary);
    page_->descriptionField().get_buffer()->set_text(description);
  }

  // The dialog on top, once it is there.
  Gtk::Widget* waitForDialog(const std::string& name) {
    runUntil([&] {
      return overlay_->depth() > 0 && overlay_->currentRoute().options().name == name;
    });
    drain();
    // Asked again because draining the events may have closed or replaced the route. A dialog that
    // never came gives null, which the tests check before looking inside.
    return overlay_->depth() > 0 && overlay_->currentRoute().options().name == name
               ? overlay_->currentRoute().content()
               : nullptr;
  }

  std::unique_ptr<GlibScheduler> scheduler_;
  TempDir dir_;
  // Initialized from dir_, as is tempDir_, so both must stay declared below it.
  std::string logsDir_ = dir_ / "support/logs";
  std::string tempDir_ = dir_ / "tmp";
  FakePrograms programs_;
  TestUrlLauncher launcher_;
  SupportEmailService service_;
  bool canAttach_ = false;
  int composerOpened_ = 0;
  bool revealAnswer_ = true;
  std::vector<std::string> revealed_;
  int exitFocusCalls_ = 0;

  Gtk::Window window_;
  Gtk::Box root_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Button outside_;
  std::unique_ptr<RouteOverlay> overlay_;
  std::unique_ptr<SupportPage> page_;
};

}  // namespace vv::test
