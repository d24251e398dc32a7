// Input on a real window: the key hook goes first, arrow keys and the wheel scroll, Ctrl+wheel
// zooms about the pointer, a click on a link reports it, dragging pans or selects text, and
// Ctrl+A / Ctrl+C select and copy the page's text.

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>

#include "pdf/viewer/viewer_fixture.h"

namespace vv {
namespace {

using test::runUntil;

class PdfViewerInputTest : public test::PdfViewerFixture {
 protected:
  Gtk::Widget& canvas() { return viewer_->canvas(); }
};

TEST_F(PdfViewerInputTest, TheKeyHookMayClaimAKeyBeforeTheViewer) {
  std::vector<guint> offered;
  PdfViewerParams params;
  params.onKey = [&](const GdkEventKey& key) -> std::optional<bool> {
    offered.push_back(key.keyval);
    if (key.keyval == GDK_KEY_Page_Down) return true;
    return std::nullopt;
  };
  open(std::move(params));
  ASSERT_TRUE(waitReady());
  const double zoom = controller_.currentZoom();
  const Rect before = controller_.visibleRect();
  test::sendKey(canvas(), GDK_KEY_Page_Down);
  EXPECT_EQ(controller_.visibleRect(), before);
  test::sendKey(canvas(), GDK_KEY_Down);
  EXPECT_NEAR(controller_.visibleRect().top() - before.top(), 25 / zoom, 1e-9);
  EXPECT_EQ(offered, (std::vector<guint>{GDK_KEY_Page_Down, GDK_KEY_Down}));
}

TEST_F(PdfViewerInputTest, TheWheelScrollsAFifthOfTheViewAndCtrlZoomsAboutThePointer) {
  open();
  ASSERT_TRUE(waitReady());
  const double zoom = controller_.currentZoom();
  const Rect before = controller_.visibleRect();
  test::sendScroll(canvas(), GDK_SCROLL_DOWN, 100, 100);
  EXPECT_NEAR(controller_.visibleRect().top() - before.top(), 0.2 * 600 / zoom, 1e-9);

  const Point pointer{200, 150};
  const Rect visible = controller_.visibleRect();
  const Point under{visible.x + pointer.x / zoom, visible.y + pointer.y / zoom};
  test::sendScroll(canvas(), GDK_SCROLL_UP, pointer.x, pointer.y, GDK_CONTROL_MASK);
  const double zoomed = controller_.currentZoom();
  EXPECT_NEAR(zoomed, zoom * 1.2, 1e-9);
  const Rect after = controller_.visibleRect();
  EXPECT_NEAR(after.x + pointer.x / zoomed, under.x, 1e-6);
  EXPECT_NEAR(after.y + pointer.y / zoomed, under.y, 1e-6);
}

TEST_F(PdfViewerInputTest, TheWheelScrollsSidewaysWhenAskedTo) {
  PdfViewerParams params;
  params.scrollHorizontallyByMouseWheel = true;
  open(std::move(params));
  ASSERT_TRUE(waitReady());
  controller_.setZoom(controller_.centerPosition(), 3.0);
  const Rect before = controller_.visibleRect();
  test::sendScroll(canvas(), GDK_SCROLL_DOWN, 100, 100);
  EXPECT_NEAR(controller_.visibleRect().left() - before.left(), 0.2 * 800 / 3.0, 1e-9);
  EXPECT_DOUBLE_EQ(controller_.visibleRect().top(), before.top());
}

TEST_F(PdfViewerInputTest, DraggingOutsideTextPans) {
  open();
  ASSERT_TRUE(waitReady());
  controller_.setZoom(controller_.centerPosition(), 2.0);
  controller_.goToPage(2);
  const Rect before = controller_.visibleRect();
  // The grey margin left of the page holds no text.
  const Point start{2, 300};
  test::sendButton(canvas(), GDK_BUTTON_PRESS, start.x, start.y);
  test::sendMotion(canvas(), start.x, start.y - 30);
  test::sendMotion(canvas(), start.x, start.y - 100);
  test::sendButton(canvas(), GDK_BUTTON_RELEASE, start.x, start.y - 100);
  EXPECT_NEAR(controller_.visibleRect().top() - before.top(), 100 / 2.0, 1e-9);
}

// The first link of the handbook on a page that has one, and that page.
std::pair<int, PdfLink> firstLink(PdfDocument& document) {
  for (int page = 0; page < document.pageCount(); ++page) {
    auto links = document.links(page);
    if (!links.empty()) return {page + 1, links.front()};
  }
  return {0, {}};
}

TEST_F(PdfViewerInputTest, AClickOnALinkReportsItAndLinksAreTinted) {
  std::vector<PdfLink> tapped;
  PdfViewerParams params;
  params.linkColor = {1, 0, 0, 1};
  params.onLinkTap = [&](const PdfLink& link) { tapped.push_back(link); };
  open(std::move(params));
  ASSERT_TRUE(waitReady());
  auto [page, link] = firstLink(*viewer_->document());
  ASSERT_GT(page, 0) << "the handbook has links";
  controller_.goToPage(page);
  ASSERT_TRUE(waitSharp());

  const Rect pageRect = *controller_.pageRect(page);
  const Size size = *controller_.pageSize(page);
  const Rect visible = controller_.visibleRect();
  const double zoom = controller_.currentZoom();
  const Point centre{(pageRect.x + link.rect.center().x * pageRect.width / size.width - visible.x) * zoom,
                     (pageRect.y + link.rect.center().y * pageRect.height / size.height - visible.y) * zoom};
  ASSERT_TRUE(runUntil([&] {
    const auto frame = test::drawWidget(canvas());
    return (test::pixelOf(frame, int(centre.x), int(centre.y)) & 0xFFFFFF) == 0xFF0000;
  }));
  test::sendButton(canvas(), GDK_BUTTON_PRESS, centre.x, centre.y);
  test::sendButton(canvas(), GDK_BUTTON_RELEASE, centre.x, centre.y);
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0], link);
}

TEST_F(PdfViewerInputTest, CtrlASelectsThePageTextAndCtrlCCopiesIt) {
  open();
  ASSERT_TRUE(waitReady());
  test::sendKey(canvas(), GDK_KEY_a, GDK_CONTROL_MASK);
  ASSERT_TRUE(runUntil([&] { return !viewer_->textSelection().isEmpty(); }));
  EXPECT_EQ(viewer_->textSelection().page, 0);
  const std::string text = viewer_->selectedText();
  EXPECT_NE(text.find("The Orvalis Handbook"), std::string::npos) << text;

  auto clipboard = Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD);
  clipboard->set_text("before");
  test::sendKey(canvas(), GDK_KEY_c, GDK_CONTROL_MASK);
  EXPECT_EQ(clipboard->wait_for_text(), text);
}

TEST_F(PdfViewerInputTest, DraggingAcrossTextSelectsIt) {
  open();
  ASSERT_TRUE(waitReady());
  // The title line of page 1: find a character box, then drag from its line's start.
  auto text = viewer_->document()->pageText(0);
  const size_t at = text.text.find(u"Orvalis");
  ASSERT_NE(at, std::u16string::npos);
  const Rect first = text.boxes[at], last = text.boxes[at + 6];
  const Rect page = *controller_.pageRect(1);
  const Size size = *controller_.pageSize(1);
  const Rect visible = controller_.visibleRect();
  const double zoom = controller_.currentZoom();
  auto toView = [&](Point p) {
    return Point{(page.x + p.x * page.width / size.width - visible.x) * zoom,
                 (page.y + p.y * page.height / size.height - visible.y) * zoom};
  };
  const Point from = toView({first.x + 0.2, first.center().y});
  const Point to = toView({last.right() - 0.2, last.center().y});
  // Select-all loads the page's text; a press on a character then starts a new selection.
  test::sendKey(canvas(), GDK_KEY_a, GDK_CONTROL_MASK);
  ASSERT_TRUE(runUntil([&] { return !viewer_->textSelection().isEmpty(); }));
  test::sendButton(canvas(), GDK_BUTTON_PRESS, from.x, from.y);
  test::sendMotion(canvas(), (from.x + to.x) / 2, to.y);
  test::sendMotion(canvas(), to.x, to.y);
  test::sendButton(canvas(), GDK_BUTTON_RELEASE, to.x, to.y);
  EXPECT_EQ(viewer_->selectedText(), "Orvalis");
}

}  // namespace
}  // namespace vv
