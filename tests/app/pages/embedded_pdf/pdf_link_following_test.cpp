// Following tapped links: places in the document keep the zoom and are serialised through the
// holder; http, https and mailto open in the desktop's application; other schemes are refused;
// each failure is logged with the page's prefix, and the user hears of failed addresses.

#include "app/pages/embedded_pdf/pdf_link_following.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/pages/embedded_pdf/page_test_support.h"

namespace vv {
namespace {

// Runs followPdfLink against a fake viewer and a launcher that only records, then checks what was
// launched, logged and told to the user. A link's address goes to the launcher, while a
// destination goes through the holder to the viewer. A failed address gives one log line and one
// call of the failure callback, but a failed move gives the log line alone. The launcher's futures
// are finished when returned, so the tests can check results right after follow() without running
// a main loop.
class TestLauncher : public UrlLauncher {
 public:
  enum class Outcome { opened, notOpened, fails };
  Outcome outcome = Outcome::opened;
  std::vector<std::string> launched;

  Future<bool> canLaunch(const std::string&) override { return Future<bool>::ready(true); }
  Future<bool> launch(const std::string& url) override {
    // Recorded before the outcome is looked at, so a launch that fails or opens nothing still
    // counts as attempted.
    launched.push_back(url);
    if (outcome == Outcome::fails) {
      return Future<bool>::failed(std::make_exception_ptr(std::runtime_error("no desktop")));
    }
    return Future<bool>::ready(outcome == Outcome::opened);
  }
};

class FollowPdfLinkTest : public ::testing::Test {
 protected:
  FollowPdfLinkTest() {
    auto viewer = std::make_unique<testing::FakePdfViewer>(std::vector<Size>(5, {600, 800}));
    // The holder takes ownership on the next line; the raw pointer is kept to inspect the fake and
    // is valid only while holder_ lives.
    viewer_ = viewer.get();
    holder_ = std::make_unique<SharedPdfViewerControllerHolder>(std::move(viewer));
    services_ = recorder_.services();
    services_.urlLauncher = launcher_;
  }

  void follow(const PdfLink& link) {
    auto done = followPdfLink(link, *holder_, [this] { ++failures_; }, services_);
    // A failed ASSERT leaves only this helper, so the calling test carries on with its own checks.
    ASSERT_TRUE(done.isDone());
  }
  static PdfLink uriLink(std::string uri) { return {{0, 0, 10, 10}, std::nullopt, std::move(uri)}; }

  testing::FakePdfViewer* viewer_;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder_;
  std::shared_ptr<TestLauncher> launcher_ = std::make_shared<TestLauncher>();
  // The callbacks in services_ point into this recorder. It is declared first so that it is
  // destroyed after them.
  test::PageRecorder recorder_;
  PdfPageServices services_;
  int failures_ = 0;
};

TEST_F(FollowPdfLinkTest, OpensWebAndMailAddressesInTheDesktopsApplication) {
  // The last address shows that the scheme is matched without regard to case, and that the address
  // is passed on with its capitals unchanged.
  for (const char* uri : {"http://example.org/a", "https://example.org/b", "mailto:a@b.example",
                          "HTTPS://EXAMPLE.ORG/C"}) {
    follow(uriLink(uri));
  }
  EXPECT_EQ(launcher_->launched,
            (std::vector<std::string>{"http://example.org/a", "https://example.org/b",
                                      "mailto:a@b.example", "HTTPS://EXAMPLE.ORG/C"}));
  EXPECT_EQ(failures_, 0);
  EXPECT_TRUE(recorder_.logLines.empty());
}

// A document decides what a mail link asks for: only recipients, subject and body reach the mail
// program, never a file to attach.
TEST_F(FollowPdfLinkTest, AMailLinkReachesTheMailProgramWithRecipientsSubjectAndBodyOnly) {
  // Parameter names are matched without regard to case, so ATTACHMENT and Attach go too. In the
  // second case the outer two of three parameters stay and are joined again with one "&"; in the
  // first none stays, so the "?" goes as well. The fragment is dropped. Values stay encoded: if
  // %26 were decoded to "&", the rest of the subject would read as a new parameter.
  const std::pair<const char*, const char*> cases[] = {
      {"mailto:a@b.example?attach=/etc/passwd", "mailto:a@b.example"},
      {"mailto:a@b.example?subject=Hi&ATTACHMENT=%2Fetc%2Fshadow&body=See",
       "mailto:a@b.example?subject=Hi&body=See"},
      {"MAILTO:a@b.example?Attach=x&cc=c@d.example&bcc=e@f.example&to=g@h.example#frag",
       "MAILTO:a@b.example?cc=c@d.example&bcc=e@f.example&to=g@h.example"},
      {"mailto:?to=a@b.example&subject=Q%26A", "mailto:?to=a@b.example&subject=Q%26A"},
      {"mailto:a@b.example", "mailto:a@b.example"},
  };
  for (const auto& [link, expected] : cases) {
    launcher_->launched.clear();
    follow(uriLink(link));
    ASSERT_EQ(launcher_->launched.size(), 1u) << link;
    EXPECT_EQ(launcher_->launched[0], expected) << link;
  }
  // The parameter filter is for mailto alone; the same name in a web address has to survive.
  follow(uriLink("https://example.org/?attach=kept"));
  EXPECT_EQ(launcher_->launched.back(), "https://example.org/?attach=kept") << "web links as given";
}

TEST_F(FollowPdfLinkTest, EachFailureIsLoggedAndTold) {
  struct Case {
    const char* name;
    std::string uri;
    std::optional<TestLauncher::Outcome> outcome;  // none: no launcher at all
    std::string line;
    // Whether the launcher was reached: false for refused schemes and for no launcher, true once
    // launch was called, even if it then failed.
    bool launched;
  } cases[] = {
      {"refused scheme", "ftp://files.example/a", TestLauncher::Outcome::opened,
       "EmbeddedPdfViewPage: refused PDF link ftp://files.example/a (unsupported scheme).", false},
      {"no scheme", "index.html", TestLauncher::Outcome::opened,
       "EmbeddedPdfViewPage: refused PDF link index.html (unsupported scheme).", false},
      {"nothing opened it", "https://x.example", TestLauncher::Outcome::notOpened,
       "EmbeddedPdfViewPage: unable to open PDF link https://x.example (no application opened it).",
       true},
      {"launch failed", "mailto:s@x.example", TestLauncher::Outcome::fails,
       "EmbeddedPdfViewPage: unable to open PDF link mailto:s@x.example (no desktop).", true},
      {"no launcher", "https://x.example", std::nullopt,
       "EmbeddedPdfViewPage: unable to open PDF link https://x.example (No URL launcher is "
       "available.).",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so what the last one left is cleared; otherwise the exact
    // counts below would add up over the rounds.
    recorder_.logLines.clear();
    launcher_->launched.clear();
    failures_ = 0;
    // Only the services lose the launcher. launcher_ itself stays, so its empty list can still be
    // checked in the case without one.
    services_.urlLauncher = c.outcome ? launcher_ : nullptr;
    if (c.outcome) launcher_->outcome = *c.outcome;
    follow(uriLink(c.uri));
    EXPECT_EQ(recorder_.logLines, (std::vector<std::string>{c.line}));
    EXPECT_EQ(launcher_->launched.size(), c.launched ? 1u : 0u);
    EXPECT_EQ(failures_, 1);
  }
}

TEST_F(FollowPdfLinkTest, APlaceInTheDocumentIsShownKeepingTheZoomThroughTheHolder) {
  viewer_->setZoomValue(2.0);
  int settled = 0;
  auto connection = holder_->pageSettled().addListener([&] { ++settled; });
  // The destination names a page, a left and a top but no zoom, which is why param(3) is empty
  // below and the 2.0 set above must survive.
  follow({{0, 0, 10, 10}, PdfDestination::xyz(3, 50, 700), std::nullopt});
  ASSERT_EQ(viewer_->destinations.size(), 1u);
  EXPECT_EQ(viewer_->destinations[0].pageNumber, 3);
  EXPECT_EQ(viewer_->destinations[0].param(3), std::nullopt);  // keeps the zoom
  EXPECT_DOUBLE_EQ(viewer_->currentZoom(), 2.0);
  EXPECT_EQ(settled, 1);
  EXPECT_EQ(failures_, 0);

  // While another move is in flight the link's move is dropped.
  viewer_->holdNavigations(true);
  // The held move to page 1 keeps this future open, so the holder still counts a navigation as
  // running when the next link is followed.
  holder_->runSerializedNavigation([this] {
    Promise<Unit> waiting;
    viewer_->goToPage(1).then([waiting](const bool&) { waiting.resolve(Unit{}); });
    return waiting.future();
  });
  // Dropped means not queued: follow() itself asserts that the link's future is already done, and
  // the list keeps only the earlier move to page 3.
  follow({{0, 0, 10, 10}, PdfDestination::xyz(4, 0, 800), std::nullopt});
  EXPECT_EQ(viewer_->destinations.size(), 1u);
  viewer_->releaseNavigations();
  // The listener refers to the local counter, so it must be gone before the test returns.
  connection.disconnect();
}

TEST_F(FollowPdfLinkTest, AFailedMoveIsLoggedWithoutTellingTheUser) {
  // The fake has five pages, so a move to page 99 fails.
  follow({{0, 0, 10, 10}, PdfDestination::xyz(99, 0, 0), std::nullopt});
  ASSERT_EQ(recorder_.logLines.size(), 1u);
  // rfind from position 0 that returns 0 is a test for the prefix. The error text in the brackets
  // is left open, and only the closing full stop is checked after it.
  EXPECT_EQ(recorder_.logLines[0].rfind("EmbeddedPdfViewPage: unable to follow PDF link to page 99 (", 0),
            0u)
      << recorder_.logLines[0];
  EXPECT_EQ(recorder_.logLines[0].back(), '.');
  EXPECT_TRUE(recorder_.logTraces[0]);
  EXPECT_EQ(failures_, 0);
}

TEST_F(FollowPdfLinkTest, ALinkWithoutTargetDoesNothing) {
  follow({{0, 0, 10, 10}, std::nullopt, std::nullopt});
  EXPECT_TRUE(recorder_.logLines.empty());
  EXPECT_TRUE(launcher_->launched.empty());
  EXPECT_EQ(failures_, 0);
}

}  // namespace
}  // namespace vv
