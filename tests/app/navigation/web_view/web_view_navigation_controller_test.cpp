// The web page's search and scrolling against a page that answers the bridge as a loaded page
// would: it sends its text with a generation when asked, ignores highlights made for text it has
// replaced, and may be slow or never answer at all. Also the web zoom steps and the zoom target
// over a native side that applies zooms or, as on Linux, answers nothing.

#include "app/navigation/web_view/web_view_navigation_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/navigation/web_view/fake_web_page.h"
#include "app/navigation/web_view/web_view_zoom_target.h"

namespace vv {
namespace {

using testing::FakePage;

class WebViewNavigationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page_->controller = &controller_;
    connection_ = controller_.addListener([this] { ++notifications_; });
  }
  // "Minor" at 4, "minor" at 25 and "MINOR" at 42, in UTF-16 units.
  std::shared_ptr<FakePage> page_ = std::make_shared<FakePage>(
      u"The Minor key. A mélodic minor scale; the MINOR third.");
  WebViewNavigationController controller_{page_};
  sigc::connection connection_;
  int notifications_ = 0;
};

TEST_F(WebViewNavigationControllerTest, FindsTheQueryInThePageTextAndHighlightsTheFirstMatch) {
  controller_.search("minor");
  EXPECT_EQ(controller_.query(), "minor");
  EXPECT_FALSE(controller_.isRequestingText());  // the page answered at once
  EXPECT_EQ(page_->textRequests, 1);
  ASSERT_EQ(controller_.matches(),
            (std::vector<WebTextRange>{{4, 9}, {25, 30}, {42, 47}}));
  EXPECT_EQ(controller_.currentIndex(), 0);
  EXPECT_EQ(controller_.textGeneration(), page_->generation());
  EXPECT_EQ(page_->highlights, "[[4,9],[25,30],[42,47]]");
  EXPECT_EQ(page_->current, 0);
  EXPECT_GE(notifications_, 2);  // requesting, then the matches

  // The same query again asks nothing.
  controller_.search("minor");
  EXPECT_EQ(page_->textRequests, 1);
}

TEST_F(WebViewNavigationControllerTest, NextAndPreviousMoveTheCurrentMatchWithinTheMatches) {
  // Without a current match they do nothing.
  controller_.goToNextMatch();
  controller_.goToPreviousMatch();
  EXPECT_TRUE(page_->calls.empty());
  EXPECT_EQ(notifications_, 0);

  controller_.search("minor");
  const size_t calls = page_->calls.size();
  controller_.goToNextMatch();
  controller_.goToNextMatch();
  EXPECT_EQ(controller_.currentIndex(), 2);
  EXPECT_EQ(page_->current, 2);
  // Already highlighted: only the current one moves.
  EXPECT_EQ(page_->calls.size(), calls + 2);
  EXPECT_EQ(page_->calls.back(), "window.__velvarineNavigation.setCurrent(7, 2, true)");
  controller_.goToNextMatch();  // past the last: nothing
  EXPECT_EQ(controller_.currentIndex(), 2);
  EXPECT_EQ(page_->calls.size(), calls + 2);
  controller_.goToPreviousMatch();
  EXPECT_EQ(page_->current, 1);
  controller_.goToMatch(-1);
  controller_.goToMatch(3);
  EXPECT_EQ(controller_.currentIndex(), 1);
}

TEST_F(WebViewNavigationControllerTest, AQueryOfWhiteSpaceOnlyClearsInsteadOfAskingForText) {
  controller_.search("minor");
  ASSERT_FALSE(page_->highlights.empty());
  controller_.search("  \t ");
  EXPECT_EQ(page_->textRequests, 1);
  EXPECT_EQ(controller_.query(), "");
  EXPECT_TRUE(controller_.matches().empty());
  EXPECT_FALSE(controller_.currentIndex().has_value());
  EXPECT_FALSE(controller_.pageText().has_value());
  EXPECT_FALSE(controller_.highlightedMatches().has_value());
  EXPECT_EQ(page_->calls.back(), "window.__velvarineNavigation.clearSearch()");
  EXPECT_TRUE(page_->highlights.empty());
}

TEST_F(WebViewNavigationControllerTest, TextThatFindsNothingTakesTheOldHighlightsAway) {
  controller_.search("minor");
  controller_.search("augmented");
  EXPECT_TRUE(controller_.matches().empty());
  EXPECT_FALSE(controller_.currentIndex().has_value());
  EXPECT_EQ(page_->highlights, "[]");
  EXPECT_EQ(page_->current, -1);
}

TEST_F(WebViewNavigationControllerTest, AnAnswerOlderThanTheTextInHandIsIgnored) {
  controller_.search("minor");
  page_->answersAtOnce = false;
  // The page sends an answer with an older generation than the text already found in.
  controller_.search("scale");
  ASSERT_TRUE(controller_.isRequestingText());
  controller_.receivePageText(page_->generation() - 1, u"scale scale scale");
  EXPECT_TRUE(controller_.isRequestingText());
  EXPECT_EQ(controller_.matches().size(), 3u);  // still those of "minor"

  // The page's content changed meanwhile: its answer carries the new generation, and a highlight
  // made for the old text would be dropped by the page.
  page_->replaceText(u"A scale, another scale.");
  page_->answer();
  EXPECT_FALSE(controller_.isRequestingText());
  EXPECT_EQ(controller_.textGeneration(), 8);
  EXPECT_EQ(controller_.matches(), (std::vector<WebTextRange>{{2, 7}, {17, 22}}));
  EXPECT_EQ(page_->highlights, "[[2,7],[17,22]]");
}

TEST_F(WebViewNavigationControllerTest, APageThatNeverAnswersLeavesTheRequestOpenUntilCleared) {
  page_->answersAtOnce = false;
  controller_.search("minor");
  EXPECT_TRUE(controller_.isRequestingText());
  EXPECT_TRUE(controller_.matches().empty());
  controller_.clearSearch();
  EXPECT_FALSE(controller_.isRequestingText());
  // The answer arrives after all: nobody waits for it.
  page_->answer();
  EXPECT_TRUE(controller_.matches().empty());
  EXPECT_FALSE(controller_.pageText().has_value());
  EXPECT_TRUE(page_->highlights.empty());
}

TEST_F(WebViewNavigationControllerTest, ScrollsByScreensAndToTheEnds) {
  const struct {
    std::function<void()> call;
    std::string script;
    int screen;
  } cases[] = {
      {[this] { controller_.scrollPage(true); }, "window.__velvarineNavigation.scrollPage(1)", 1},
      {[this] { controller_.scrollPage(true); }, "window.__velvarineNavigation.scrollPage(1)", 2},
      {[this] { controller_.scrollPage(false); }, "window.__velvarineNavigation.scrollPage(-1)", 1},
      {[this] { controller_.scrollToEdge(true); }, "window.__velvarineNavigation.scrollToEdge(true)", 99},
      {[this] { controller_.scrollToEdge(false); }, "window.__velvarineNavigation.scrollToEdge(false)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    c.call();
    EXPECT_EQ(page_->calls.back(), c.script);
    EXPECT_EQ(page_->screen, c.screen);
  }
}

TEST_F(WebViewNavigationControllerTest, OnceDisposedItNeitherNotifiesNorTalksToThePage) {
  controller_.dispose();
  controller_.search("minor");
  controller_.scrollPage(true);
  EXPECT_EQ(notifications_, 0);
  EXPECT_TRUE(page_->calls.empty());
}

TEST(SteppedWebZoom, StepsBetweenTheFixedZoomsByMoreThanHalfAPercent) {
  const struct {
    bool up;
    double from;
    std::optional<double> to;
  } cases[] = {
      {true, 1.0, 1.1},   {true, 2.999, std::nullopt}, {true, 3.0, std::nullopt},
      {true, 1.094, 1.1}, {true, 1.096, 1.25},         {false, 1.1, 1.0},
      {false, 1.106, 1.1},
      {false, 1.0, std::nullopt}, {false, 1.104, 1.0}, {false, 3.0, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.up) + " from " + std::to_string(c.from));
    EXPECT_EQ(steppedWebZoom(c.up, c.from), c.to);
  }
}

// A native side that applies whatever zoom it is asked for, or (as on Linux) answers nothing.
class ZoomChannel : public WebViewNativeChannel {
 public:
  explicit ZoomChannel(bool answers) : WebViewNativeChannel("velvarine/web_view_zoom"), answers_(answers) {}
  Future<std::optional<std::string>> invoke(const std::string& method,
                                            const std::string& argument) override {
    asked.push_back(method + " " + argument);
    if (!answers_) return Future<std::optional<std::string>>::ready(std::nullopt);
    const std::string target = argument.substr(argument.find(' ') + 1);
    return Future<std::optional<std::string>>::ready(target.substr(0, target.find(' ')));
  }
  std::vector<std::string> asked;

 private:
  bool answers_;
};

TEST(WebViewZoomTarget, AppliesClampedZoomsThroughThePlatformAndTakesWhatItApplied) {
  auto page = std::make_shared<FakePage>(u"");
  testing::FakePageNavigation navigation;
  auto* channel = new ZoomChannel(true);
  PlatformWebViewZoomController platform{std::unique_ptr<WebViewNativeChannel>(channel)};
  WebViewZoomTarget target(page, navigation, true, platform);
  int notified = 0;
  target.addListener([&] { ++notified; });
  EXPECT_TRUE(target.isReady());

  target.setZoom(5.0);
  EXPECT_DOUBLE_EQ(target.zoom(), 3.0);
  target.setZoom(0.2);
  EXPECT_DOUBLE_EQ(target.zoom(), 1.0);
  EXPECT_EQ(notified, 2);
  ASSERT_EQ(channel->asked.size(), 2u);
  EXPECT_EQ(channel->asked[0].rfind("setZoom page-1 3", 0), 0u) << channel->asked[0];
  EXPECT_FALSE(target.requestedZoom().has_value());

  target.dispose();
  target.setZoom(2.0);
  navigation.changed();
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(channel->asked.size(), 2u);
}

TEST(WebViewZoomTarget, WithoutAnAnswerTheZoomStaysAndNavigationForgetsAStaleRequest) {
  auto page = std::make_shared<FakePage>(u"");
  testing::FakePageNavigation navigation;
  auto* silent = new ZoomChannel(false);
  PlatformWebViewZoomController silentPlatform{std::unique_ptr<WebViewNativeChannel>(silent)};
  WebViewZoomTarget target(page, navigation, true, silentPlatform);
  int notified = 0;
  target.addListener([&] { ++notified; });
  target.setZoom(1.5);
  EXPECT_DOUBLE_EQ(target.zoom(), 1.0);  // nothing applied
  EXPECT_EQ(target.requestedZoom(), 1.5);
  navigation.changed();  // at 100 % the request still stands
  EXPECT_EQ(target.requestedZoom(), 1.5);
  EXPECT_EQ(notified, 1);

  // A web view that cannot zoom is not asked at all.
  WebViewZoomTarget fixed(page, navigation, false, silentPlatform);
  EXPECT_FALSE(fixed.isReady());
  fixed.setZoom(2.0);
  EXPECT_EQ(silent->asked.size(), 1u);
}

}  // namespace
}  // namespace vv
