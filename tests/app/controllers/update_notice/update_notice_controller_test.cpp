// The update notice's state over a real update check against a loopback download host.

#include "app/controllers/update_notice/update_notice_controller.h"

#include <gtest/gtest.h>

#include "app/platform/http/support/debug_capture.h"
#include "app/platform/http/support/loopback_server.h"
#include "app/platform/test_url_launcher.h"
#include "app/services/update_check/update_check_service.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

// Puts the controller on top of a real service, a real fetch and a loopback server, while a manual
// scheduler decides when callbacks run. The service is declared after the scheduler and the
// preferences it uses, so it is destroyed before them.
class UpdateNoticeControllerTest : public ::testing::Test {
 public:
  // Makes the manual scheduler the global one for the whole test. The destructor's body removes it
  // before the member itself is destroyed, so no dangling pointer stays behind.
  UpdateNoticeControllerTest() { Scheduler::setInstance(&scheduler); }
  ~UpdateNoticeControllerTest() override { Scheduler::setInstance(nullptr); }

  // A controller over a service that reads `server`'s /latest.json and runs 1.4.0 (27).
  std::unique_ptr<UpdateNoticeController> controllerFor(const std::string& address) {
    // The fetch gets the fixture's scheduler, so its result arrives while a test runs that
    // scheduler.
    auto fetch = [this](const std::string& at) {
      return UpdateCheckService::_defaultFetch(at, {}, &scheduler);
    };
    auto info = [] { return Future<PackageInfo>::ready(PackageInfo{"Velvarine", "1.4.0", "27"}); };
    // Replaces the fixture's service, so a controller from an earlier call must not be used for
    // checks or skips after this. The preferences stay as they are, which makes a second call
    // behave like a later run of the app.
    service = std::make_unique<UpdateCheckService>(preferences, fetch, info, address, scheduler);
    auto controller = std::make_unique<UpdateNoticeController>(service.get());
    controller->addListener([this] { ++notifications; });
    return controller;
  }
  void check(UpdateNoticeController& controller) {
    // The future is finished by work on the scheduler, so waiting means running it until the
    // future is done. A failed ASSERT leaves only this helper, and the calling test goes on.
    auto done = controller.check();
    ASSERT_TRUE(scheduler.runUntil([&] { return done.isDone(); }));
  }

  ManualScheduler scheduler;
  MemoryPreferencesStore preferences;
  testing::LoopbackServer server;
  testing::DebugCapture logs;
  std::unique_ptr<UpdateCheckService> service;
  int notifications = 0;
};

TEST_F(UpdateNoticeControllerTest, OnlyANewerReleaseThatWasNotSkippedShowsTheNotice) {
  struct Case {
    const char* name;
    std::string record;  // empty: the host is down
    bool held;
    bool visible;
  };
  // The running app is 1.4.0 with build 27. Version is compared first, so 1.5.0 is newer despite
  // build 3, and build 99 does not lift 1.3.9. The build decides only between equal versions, as
  // with 28 against 27.
  const Case cases[] = {
      {"newer", R"({"version":"1.5.0","build":3,"downloadPage":"https://example.org/get"})", true,
       true},
      {"same version, later build", R"({"version":"1.4.0","build":28})", true, true},
      {"equal", R"({"version":"1.4.0","build":27})", false, false},
      {"older", R"({"version":"1.3.9","build":99})", false, false},
      {"malformed", R"({"version":"one","build":"x"})", false, false},
      {"not json", "<html>", false, false},
      {"host down", "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host for each case, so a record from an earlier case cannot be served again.
    testing::LoopbackServer host;
    if (!c.record.empty()) host.getContent("/latest.json", c.record);
    // The host-down case points at a different loopback port from the one the host listens on.
    const std::string address =
        c.record.empty() ? "http://127.0.0.1:9/latest.json" : host.url("/latest.json");
    notifications = 0;
    auto controller = controllerFor(address);
    check(*controller);
    EXPECT_EQ(controller->release().has_value(), c.held);
    EXPECT_EQ(controller->isNoticeVisible(), c.visible);
    // Listeners are told only when a release is taken up; a check that finds nothing newer, or
    // fails, stays silent.
    EXPECT_EQ(notifications, c.held ? 1 : 0);
  }
  // Failures end in the service's log line and nothing else.
  EXPECT_FALSE(logs.linesStartingWith("[UpdateCheck] check failed: ").empty());
}

TEST_F(UpdateNoticeControllerTest, ASkippedReleaseStaysHiddenInLaterRunsWhileAnotherLabelShows) {
  // The handler captures this string by reference, so assigning to it later changes what the
  // server answers without a new route.
  std::string record = R"({"version":"1.5.0","build":3})";
  server.get("/latest.json", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content(record, "application/json");
  });
  auto first = controllerFor(server.url("/latest.json"));
  check(*first);
  ASSERT_TRUE(first->isNoticeVisible());
  auto skipped = first->skip();
  // Waits for the skip to finish before the next run is built, because that run knows of it only
  // through the shared preferences.
  ASSERT_TRUE(scheduler.runUntil([&] { return skipped.isDone(); }));
  EXPECT_TRUE(first->isSkipped());
  EXPECT_FALSE(first->isNoticeVisible());

  // The next run: the same release is held but not shown.
  auto second = controllerFor(server.url("/latest.json"));
  check(*second);
  // Skipping hides the notice but does not drop the release: it is still held, so it can still be
  // read and compared.
  EXPECT_TRUE(second->release().has_value());
  EXPECT_TRUE(second->isSkipped());
  EXPECT_FALSE(second->isNoticeVisible());

  // A later build has another label and shows again.
  record = R"({"version":"1.5.0","build":4})";
  auto third = controllerFor(server.url("/latest.json"));
  check(*third);
  EXPECT_TRUE(third->isNoticeVisible());
}

TEST_F(UpdateNoticeControllerTest, TheDialogsChoicesDismissSkipOrOpenTheDownloadPage) {
  server.getContent("/latest.json",
                    R"({"version":"1.5.0","build":3,"downloadPage":"https://example.org/get"})");
  test::TestUrlLauncher launcher;

  auto controller = controllerFor(server.url("/latest.json"));
  check(*controller);
  // No choice differs from cancel: it leaves the notice up, while cancel dismisses it. Neither
  // opens the download page.
  controller->apply(std::nullopt, &launcher);  // closed without a choice
  EXPECT_TRUE(controller->isNoticeVisible());
  controller->apply(UpdateAvailableChoice::cancel, &launcher);
  EXPECT_TRUE(controller->isDismissed());
  EXPECT_FALSE(controller->isNoticeVisible());
  EXPECT_TRUE(launcher.launched.empty());

  // Each choice gets a controller of its own, so the dismissal left by the one before cannot
  // decide the result.
  controller = controllerFor(server.url("/latest.json"));
  check(*controller);
  controller->apply(UpdateAvailableChoice::download, &launcher);
  EXPECT_EQ(launcher.launched, std::vector<std::string>{"https://example.org/get"});
  EXPECT_FALSE(controller->isNoticeVisible());
  EXPECT_TRUE(logs.linesStartingWith("[UpdateCheck] download page not opened").empty());

  // A page that cannot be opened only prints a line.
  for (const bool fails : {false, true}) {
    // Two ways of failing are covered: first the launcher answers false, then the launch itself
    // fails. The notice is dismissed both times.
    launcher.launchAnswer = false;
    launcher.failLaunch = fails;
    controller = controllerFor(server.url("/latest.json"));
    check(*controller);
    controller->apply(UpdateAvailableChoice::download, &launcher);
    EXPECT_TRUE(controller->isDismissed());
  }
  const auto lines = logs.linesStartingWith("[UpdateCheck] download page not opened: ");
  // An ASSERT, since the lines are indexed below.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "[UpdateCheck] download page not opened: https://example.org/get");
  // A launcher that answers false leaves just the address in the line, while a failed launch adds
  // its reason.
  EXPECT_NE(lines[1].find("no portal"), std::string::npos);

  // Skip stores the release.
  controller = controllerFor(server.url("/latest.json"));
  check(*controller);
  auto skipped = controller->apply(UpdateAvailableChoice::skip, &launcher);
  ASSERT_TRUE(scheduler.runUntil([&] { return skipped.isDone(); }));
  // The release must still be there after the skip, because it is dereferenced here. Asking the
  // service shows that the choice went further than the controller's own state.
  EXPECT_TRUE(service->isSkipped(*controller->release()));
}

TEST(UpdateNoticeControllerWithoutService, NeverHoldsARelease) {
  // With a null service, check and skip return futures that are already done, so this test needs
  // neither the fixture nor a scheduler.
  UpdateNoticeController controller(nullptr);
  EXPECT_TRUE(controller.check().isDone());
  EXPECT_FALSE(controller.release().has_value());
  EXPECT_TRUE(controller.skip().isDone());
  EXPECT_FALSE(controller.isSkipped());
  EXPECT_FALSE(controller.isNoticeVisible());
}

}  // namespace
}  // namespace vv
