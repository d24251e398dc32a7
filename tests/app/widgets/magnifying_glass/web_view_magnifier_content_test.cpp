// The web page's magnifier content with a picture source the test controls (no web view exists
// on this platform): it asks for the region under the lens, shows the picture stretched into the
// lens where that region lies, takes pictures ten times a second while the glass is on screen,
// runs one take at a time (asking once more for what changed meanwhile), shows nothing for bytes
// that are no image, and drops a picture that arrives after it was put away.

#include "app/widgets/magnifying_glass/web_view_magnifier_content.h"

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/platform/glib_scheduler.h"
#include "app/services/web_view/web_view_controller.h"
#include "app/widgets/magnifying_glass/magnifying_glass_session.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

class NoWebView : public WebViewController {
 public:
  Future<std::string> runJavaScriptReturningResult(const std::string&) override {
    return Future<std::string>::ready("null");
  }
  std::string nativeIdentifier() const override { return "test"; }
};

// A PNG of one colour.
std::vector<uint8_t> pngOf(uint32_t rgb) {
  auto pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 16, 16);
  pixbuf->fill(rgb << 8 | 0xFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  pixbuf->save_to_buffer(buffer, size, "png");
  std::vector<uint8_t> bytes(buffer, buffer + size);
  g_free(buffer);
  return bytes;
}

class WebViewMagnifierContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    MagnifyingGlassSession::instance().reset();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(600, 800);
    glass_ = Gtk::make_managed<MagnifyingGlass>(0, Rect{0, 0, 600, 800}, MagnifyingGlassContent{},
                                                [] {});
    content_ = std::make_shared<WebViewMagnifierContent>(
        std::make_shared<NoWebView>(), *glass_,
        [this](WebViewController&, const Rect& region) {
          regions_.push_back(region);
          pending_.emplace_back();
          return pending_.back().future();
        });
    glass_->setContent([content = content_](const Cairo::RefPtr<Cairo::Context>& cr,
                                            const Rect& area, const MagnifyingGlassLayout& layout,
                                            const Rect& source, double magnification) {
      content->paint(cr, area, layout, source, magnification);
    });
    window_->add(*glass_);
    test::showAndWait(*window_);
    ASSERT_TRUE(test::runUntil([&] { return !regions_.empty(); }));
  }
  void TearDown() override {
    window_.reset();
    content_.reset();
    Scheduler::setInstance(nullptr);
  }
  // Answers the oldest open request.
  void answer(std::optional<std::vector<uint8_t>> bytes) {
    ASSERT_FALSE(pending_.empty());
    auto promise = pending_.front();
    pending_.erase(pending_.begin());
    promise.resolve(std::move(bytes));
    test::drain();
  }
  uint32_t lensCentre() {
    test::runFor(std::chrono::milliseconds(30));
    const Point c = glass_->layout().center;
    auto shot = Gdk::Pixbuf::create(window_->get_window(), static_cast<int>(c.x),
                                    static_cast<int>(c.y), 1, 1);
    return test::pixelAt(shot, 0, 0) & 0xFFFFFF;
  }

  GlibScheduler scheduler_;
  std::unique_ptr<Gtk::Window> window_;
  MagnifyingGlass* glass_ = nullptr;
  std::shared_ptr<WebViewMagnifierContent> content_;
  std::vector<Rect> regions_;
  std::vector<Promise<std::optional<std::vector<uint8_t>>>> pending_;
};

TEST_F(WebViewMagnifierContentTest, ShowsThePictureOfTheRegionUnderTheLens) {
  const MagnifyingGlassLayout& layout = glass_->layout();
  const Rect source = layout.sourceRect(glass_->magnification());
  // The region is the source rectangle in the web view's coordinates (the area starts at 0, 0).
  EXPECT_EQ(regions_.front(), source);
  EXPECT_FALSE(content_->hasPicture());
  answer(pngOf(0x3366CC));
  EXPECT_TRUE(content_->hasPicture());
  EXPECT_EQ(content_->pictureRect(), source);
  EXPECT_EQ(lensCentre(), 0x3366CCu);
  // Taken for this source, the picture fills the lens exactly.
  EXPECT_EQ(WebViewMagnifierContent::lensRectOf(source, source, layout, glass_->magnification()),
            layout.lensRect());
}

TEST_F(WebViewMagnifierContentTest, TakesOnePictureAtATimeTenTimesASecond) {
  // A slow source: while the first take waits, the timer asks again and again.
  test::runFor(std::chrono::milliseconds(350));
  EXPECT_EQ(content_->picturesAsked(), 1);
  EXPECT_TRUE(content_->isTaking());
  // Once answered, one more take follows for all that was asked meanwhile.
  answer(pngOf(0x00FF00));
  EXPECT_EQ(content_->picturesAsked(), 2);
  answer(std::vector<uint8_t>{'n', 'o', 't', ' ', 'p', 'n', 'g'});
  EXPECT_EQ(lensCentre(), 0x00FF00u);  // unreadable bytes leave the last picture
  // Answered at once from now on, pictures come about every 100 ms.
  const int asked = content_->picturesAsked();
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < until) {
    if (!pending_.empty()) {
      answer(pngOf(0xFF0000));
    } else {
      test::runFor(std::chrono::milliseconds(5));
    }
  }
  const int taken = content_->picturesAsked() - asked;
  EXPECT_GE(taken, 4);
  EXPECT_LE(taken, 8);
  EXPECT_EQ(lensCentre(), 0xFF0000u);
}

TEST_F(WebViewMagnifierContentTest, APictureArrivingAfterTheContentWentIsDropped) {
  auto promise = pending_.front();
  content_.reset();
  glass_->setContent({});
  promise.resolve(pngOf(0x123456));  // nothing is touched
  test::drain();
  EXPECT_NE(lensCentre(), 0x123456u);
}

}  // namespace
}  // namespace vv
