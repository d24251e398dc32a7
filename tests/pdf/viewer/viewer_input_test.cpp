// Input on a real window through the X server: the wheel scrolls a fifth of the view along the
// layout and Ctrl+wheel zooms about the pointer; a left drag pans in both axes and a fast release
// flings on until friction stops it; a click on a link reports it; a click gives the viewer the
// keyboard and its focus ring, then keys scroll after the key hook had its chance; Shift+drag,
// double and triple clicks select text that Ctrl+C copies; banners let clicks through.

#include <fcntl.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/label.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "pdf/viewer/viewer_fixture.h"

namespace vv {
namespace {

using test::runFor;
using test::runUntil;
namespace x = test::x;

x::ScreenPoint xy(Point p) {
  return {p.x, p.y};
}

// Clicks this far apart do not make a double or triple click.
constexpr std::chrono::milliseconds kClicksApart{900};

// One row of pages, as a horizontal layout places them.
PdfPageLayout rowLayout(const std::vector<Size>& sizes, Size, double margin) {
  PdfPageLayout layout;
  double x = margin, tallest = 0;
  for (const Size& s : sizes) tallest = std::max(tallest, s.height);
  for (const Size& s : sizes) {
    layout.pageRects.push_back({x, margin + (tallest - s.height) / 2, s.width, s.height});
    x += s.width + margin;
  }
  layout.documentSize = {x, tallest + 2 * margin};
  return layout;
}

PdfViewerParams horizontalParams() {
  PdfViewerParams params;
  params.layoutPages = rowLayout;
  params.pageAnchor = PdfPageAnchor::left;
  params.pageAnchorEnd = PdfPageAnchor::right;
  params.scrollHorizontallyByMouseWheel = true;
  return params;
}

class PdfViewerInputTest : public test::PdfViewerFixture {
 protected:
  Gtk::Widget& canvas() { return viewer_->canvas(); }
  Size view() const { return controller_.viewSize(); }
  Point topLeft() const {
    const Rect r = controller_.visibleRect();
    return {r.x, r.y};
  }

  // A point of a page's space (points from its top left), in the document and in the view.
  Point toDocument(int pageNumber, Point pagePoint) const {
    const Rect page = *controller_.pageRect(pageNumber);
    const Size size = *controller_.pageSize(pageNumber);
    return {page.x + pagePoint.x * page.width / size.width,
            page.y + pagePoint.y * page.height / size.height};
  }
  Point toView(int pageNumber, Point pagePoint) const {
    const Point doc = toDocument(pageNumber, pagePoint);
    const Rect visible = controller_.visibleRect();
    const double zoom = controller_.currentZoom();
    return {(doc.x - visible.x) * zoom, (doc.y - visible.y) * zoom};
  }

  // Moves the pointer onto a point, from beside it: the pointer may be there already, and staying
  // put tells the viewer nothing.
  void hover(Point viewPoint) {
    x::moveTo(x::onScreen(canvas(), viewPoint.x + 3, viewPoint.y));
    x::moveTo(x::onScreen(canvas(), viewPoint.x, viewPoint.y));
  }
  // Hovers a page until its text has arrived.
  void loadTextAt(Point viewPoint, int pageIndex) {
    hover(viewPoint);
    ASSERT_TRUE(runUntil([&] { return viewer_->hasPageText(pageIndex); }));
  }

  // Zoomed in on the middle of a page, with room to move every way.
  void zoomInto(int pageNumber, double zoom) {
    controller_.setZoom(controller_.pageRect(pageNumber)->center(), zoom);
  }

  // The colour a fresh frame shows at a point of the view, 0xRRGGBB.
  uint32_t shownAt(int x, int y) {
    return test::pixelOf(test::drawWidget(canvas()), x, y) & 0xFFFFFF;
  }

  // Whether a fresh frame shows the focus colour all along the view's edges.
  bool ringShown() {
    const auto frame = test::drawWidget(canvas());
    const PdfViewerColor c = viewer_->params().focusColor;
    auto isRing = [&](int x, int y) {
      const uint32_t p = test::pixelOf(frame, x, y);
      return std::abs(int(p >> 16 & 0xFF) - int(c.red * 255)) <= 1 &&
             std::abs(int(p >> 8 & 0xFF) - int(c.green * 255)) <= 1 &&
             std::abs(int(p & 0xFF) - int(c.blue * 255)) <= 1;
    };
    const int w = frame->get_width(), h = frame->get_height();
    return isRing(0, h / 2) && isRing(w - 1, h / 2) && isRing(w / 2, 0) && isRing(w / 2, h - 1);
  }
};

TEST_F(PdfViewerInputTest, TheWheelScrollsAFifthOfTheViewAlongTheLayout) {
  struct Case {
    const char* name;
    bool horizontalLayout;
    int notches;
    bool tilt;   // the wheel's sideways buttons
    Point move;  // in fifths of the view
  } cases[] = {
      {"vertical: down", false, 1, false, {0, 1}},
      {"vertical: two up", false, -2, false, {0, -2}},
      {"vertical: tilted right", false, 1, true, {1, 0}},
      {"horizontal: down turns right", true, 1, false, {1, 0}},
      {"horizontal: up turns left", true, -1, false, {-1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openForInput(c.horizontalLayout ? horizontalParams() : PdfViewerParams{});
    ASSERT_TRUE(waitReady());
    zoomInto(3, 2.0);
    const Point before = topLeft();
    x::wheel(canvas(), {300, 200}, c.notches, c.tilt);
    const Point after = topLeft();
    EXPECT_NEAR(after.x - before.x, c.move.x * 0.2 * view().width / 2.0, 1e-6);
    EXPECT_NEAR(after.y - before.y, c.move.y * 0.2 * view().height / 2.0, 1e-6);
    close();
  }
}

TEST_F(PdfViewerInputTest, CtrlWheelZoomsAboutThePointer) {
  openForInput();
  ASSERT_TRUE(waitReady());
  zoomInto(2, 2.0);
  const Point pointer{250, 180};
  const Rect visible = controller_.visibleRect();
  const Point under{visible.x + pointer.x / 2.0, visible.y + pointer.y / 2.0};
  {
    x::Held ctrl{GDK_KEY_Control_L};
    x::wheel(canvas(), xy(pointer), -1);
  }
  const double zoom = controller_.currentZoom();
  EXPECT_NEAR(zoom, 2.4, 1e-9);
  const Rect after = controller_.visibleRect();
  EXPECT_NEAR(after.x + pointer.x / zoom, under.x, 1e-6);
  EXPECT_NEAR(after.y + pointer.y / zoom, under.y, 1e-6);
  {
    x::Held ctrl{GDK_KEY_Control_L};
    x::wheel(canvas(), xy(pointer), 2);
  }
  EXPECT_NEAR(controller_.currentZoom(), 2.4 / 1.44, 1e-9);
  const Rect out = controller_.visibleRect();
  EXPECT_NEAR(out.x + pointer.x / controller_.currentZoom(), under.x, 1e-6);
  EXPECT_NEAR(out.y + pointer.y / controller_.currentZoom(), under.y, 1e-6);
}

TEST_F(PdfViewerInputTest, ALeftDragPansFreelyInBothAxes) {
  openForInput();
  ASSERT_TRUE(waitReady());
  zoomInto(4, 2.0);
  struct Case {
    Point from, to;
  } cases[] = {{{500, 400}, {380, 250}}, {{200, 150}, {330, 300}}, {{400, 300}, {400, 420}}};
  for (const auto& c : cases) {
    const Point before = topLeft();
    // Held still before the release: no fling.
    x::drag(canvas(), {c.from.x, c.from.y}, {c.to.x, c.to.y}, 10, std::chrono::milliseconds(8), 1,
            false);
    EXPECT_EQ(viewer_->cursorName(), "grabbing");
    g_usleep(120 * 1000);
    x::buttonUp();
    EXPECT_FALSE(viewer_->isFlinging());
    const Point after = topLeft();
    EXPECT_NEAR(after.x - before.x, (c.from.x - c.to.x) / 2.0, 1e-6);
    EXPECT_NEAR(after.y - before.y, (c.from.y - c.to.y) / 2.0, 1e-6);
  }
  EXPECT_TRUE(viewer_->textSelection().isEmpty());
}

TEST_F(PdfViewerInputTest, AFastReleaseFlingsOnUntilFrictionStopsIt) {
  openForInput();
  ASSERT_TRUE(waitReady());
  zoomInto(6, 3.0);
  struct Case {
    const char* name;
    Point from, to;
  } cases[] = {{"up", {400, 500}, {400, 200}}, {"up and left", {560, 450}, {440, 250}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Point start = topLeft();
    x::flick(canvas(), xy(c.from), xy(c.to));
    const Point released = topLeft();
    ASSERT_TRUE(viewer_->isFlinging());
    ASSERT_TRUE(runUntil([&] { return !viewer_->isFlinging(); }, std::chrono::seconds(5)));
    const Point rest = topLeft();
    // The content glides on the way the pointer went: the view keeps going the other way.
    const Point dragged{c.from.x - c.to.x, c.from.y - c.to.y};
    const Point glided{rest.x - released.x, rest.y - released.y};
    EXPECT_GT(glided.x * dragged.x + glided.y * dragged.y, 0);
    EXPECT_NEAR(glided.x * dragged.y - glided.y * dragged.x, 0,
                1e-6 + 0.05 * std::hypot(glided.x, glided.y) * std::hypot(dragged.x, dragged.y));
    EXPECT_GT(released.y, start.y);
    runFor(std::chrono::milliseconds(100));
    EXPECT_EQ(topLeft(), rest);
  }

  // A press catches a glide where it is.
  x::flick(canvas(), {400, 500}, {400, 200});
  ASSERT_TRUE(viewer_->isFlinging());
  x::buttonDown();
  EXPECT_FALSE(viewer_->isFlinging());
  const Point caught = topLeft();
  runFor(std::chrono::milliseconds(150));
  EXPECT_EQ(topLeft(), caught);
  x::buttonUp();
}

// The first page of a document with a link, and that link.
std::pair<int, PdfLink> firstLink(PdfDocument& document) {
  for (int page = 0; page < document.pageCount(); ++page) {
    auto links = document.links(page);
    if (!links.empty()) return {page + 1, links.front()};
  }
  return {0, {}};
}

TEST_F(PdfViewerInputTest, AClickOnALinkReportsItButADragFromItPans) {
  std::vector<PdfLink> tapped;
  PdfViewerParams params;
  params.linkColor = {1, 0, 0, 1};
  params.onLinkTap = [&](const PdfLink& link) { tapped.push_back(link); };
  openForInput(std::move(params));
  ASSERT_TRUE(waitReady());
  auto [page, link] = firstLink(*viewer_->document());
  ASSERT_GT(page, 0) << "the handbook has links";
  controller_.setZoom(toDocument(page, link.rect.center()), controller_.currentZoom());
  // Tinted once the page's links have arrived.
  ASSERT_TRUE(runUntil([&] {
    const Point at = toView(page, link.rect.center());
    return shownAt(int(at.x), int(at.y)) == 0xFF0000;
  }));

  const Point centre = toView(page, link.rect.center());
  hover(centre);
  EXPECT_EQ(viewer_->cursorName(), "pointer");
  x::click(canvas(), centre.x, centre.y);
  ASSERT_TRUE(runUntil([&] { return !tapped.empty(); }, std::chrono::seconds(2)));
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0], link);

  const Point before = topLeft();
  runFor(kClicksApart);
  x::drag(canvas(), xy(centre), {centre.x, centre.y - 60});
  EXPECT_EQ(tapped.size(), 1u);
  EXPECT_NE(topLeft(), before);
}

TEST_F(PdfViewerInputTest, AClickGivesTheViewerTheKeyboardThenKeysScroll) {
  openForInput();
  ASSERT_TRUE(waitReady());
  ASSERT_TRUE(entry_->has_focus());
  EXPECT_FALSE(ringShown());
  x::click(canvas(), 100, 300);
  ASSERT_TRUE(canvas().has_focus());
  EXPECT_TRUE(ringShown());

  zoomInto(5, 2.0);
  const double zoom = 2.0;
  const double page = (view().height - 25) / zoom;
  enum class Edge { none, start, end };
  struct Case {
    guint key;
    std::vector<guint> held;
    Point move;  // in document units
    Edge edge;   // or to the document's start or end
  } cases[] = {
      {GDK_KEY_Page_Down, {}, {0, page}, Edge::none},
      {GDK_KEY_space, {}, {0, page}, Edge::none},
      {GDK_KEY_space, {GDK_KEY_Shift_L}, {0, -page}, Edge::none},
      {GDK_KEY_Page_Up, {}, {0, -page}, Edge::none},
      {GDK_KEY_Down, {}, {0, 25 / zoom}, Edge::none},
      {GDK_KEY_Up, {}, {0, -25 / zoom}, Edge::none},
      {GDK_KEY_Right, {}, {25 / zoom, 0}, Edge::none},
      {GDK_KEY_Left, {}, {-25 / zoom, 0}, Edge::none},
      {GDK_KEY_End, {}, {}, Edge::end},
      {GDK_KEY_Home, {}, {}, Edge::start},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(gdk_keyval_name(c.key));
    const Point before = topLeft();
    if (c.held.empty()) {
      x::key(c.key);
    } else {
      x::Held held{c.held[0]};
      x::key(c.key);
    }
    const Point after = topLeft();
    EXPECT_NEAR(after.x - before.x, c.move.x, 1e-6);
    if (c.edge == Edge::none) {
      EXPECT_NEAR(after.y - before.y, c.move.y, 1e-6);
    } else {
      // The ends keep the room the page shadows need clear.
      const PdfViewInsets room = viewer_->viewport().insets();
      const double top = -room.top / zoom;
      const double bottom =
          controller_.documentSize().height - (view().height - room.bottom) / zoom;
      EXPECT_NEAR(after.y, c.edge == Edge::start ? top : bottom, 1e-6);
    }
  }

  // Giving the keyboard away takes the ring with it.
  entry_->grab_focus();
  EXPECT_FALSE(ringShown());
}

TEST_F(PdfViewerInputTest, TheKeyHookMayClaimAKeyBeforeTheViewer) {
  std::vector<guint> offered;
  PdfViewerParams params;
  params.onKey = [&](const GdkEventKey& key) -> std::optional<bool> {
    offered.push_back(key.keyval);
    if (key.keyval == GDK_KEY_Page_Down) return true;
    return std::nullopt;
  };
  openForInput(std::move(params));
  ASSERT_TRUE(waitReady());
  x::click(canvas(), 100, 300);
  const double zoom = controller_.currentZoom();
  const Rect before = controller_.visibleRect();
  x::key(GDK_KEY_Page_Down);
  EXPECT_EQ(controller_.visibleRect(), before);
  x::key(GDK_KEY_Down);
  EXPECT_NEAR(controller_.visibleRect().top() - before.top(), 25 / zoom, 1e-9);
  EXPECT_EQ(offered, (std::vector<guint>{GDK_KEY_Page_Down, GDK_KEY_Down}));
}

// The title line of the handbook's first page and its word "Orvalis".
struct TitleText {
  PdfPageText text;
  size_t word = 0;  // "Orvalis"
  std::string line;

  explicit TitleText(PdfDocument& document) : text(document.pageText(0)) {
    word = text.text.find(u"Orvalis");
    if (word == std::u16string::npos) return;
    const size_t start =
        text.text.rfind(u'\n', word) == std::u16string::npos ? 0 : text.text.rfind(u'\n', word) + 1;
    const size_t end = std::min(text.text.find(u'\n', word), text.text.size());
    gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.text.data() + start),
                                  static_cast<glong>(end - start), nullptr, nullptr, nullptr);
    line = utf8 ? utf8 : "";
    g_free(utf8);
  }
  bool found() const { return word != std::u16string::npos; }
  Point firstCharacter() const {
    const Rect& b = text.boxes[word];
    return {b.x + 0.2 * b.width, b.center().y};
  }
  Point lastCharacter() const {
    const Rect& b = text.boxes[word + 6];
    return {b.right() - 0.2 * b.width, b.center().y};
  }
};

TEST_F(PdfViewerInputTest, ShiftDragSelectsTextThatCtrlCCopiesWhileAPlainDragPans) {
  openForInput();
  ASSERT_TRUE(waitReady());
  const TitleText title(*viewer_->document());
  ASSERT_TRUE(title.found());
  const Point from = toView(1, title.firstCharacter());
  const Point to = toView(1, title.lastCharacter());
  loadTextAt(from, 0);
  EXPECT_EQ(viewer_->cursorName(), "");
  x::click(canvas(), from.x, from.y);  // the keyboard, so that Shift is seen at once
  const Point before = topLeft();
  {
    x::Held shift{GDK_KEY_Shift_L};
    EXPECT_EQ(viewer_->cursorName(), "text");
    x::drag(canvas(), xy(from), xy(to));
  }
  EXPECT_EQ(viewer_->selectedText(), "Orvalis");
  EXPECT_EQ(topLeft(), before);

  auto clipboard = Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD);
  clipboard->set_text("before");
  x::key(GDK_KEY_c, {GDK_KEY_Control_L});
  EXPECT_EQ(clipboard->wait_for_text(), "Orvalis");

  // Shift+click moves the selection's free end.
  {
    x::Held shift{GDK_KEY_Shift_L};
    const Rect& s = title.text.boxes[title.word + 2];  // "v"
    x::click(canvas(), toView(1, {s.x + 0.2 * s.width, s.center().y}).x, from.y);
  }
  EXPECT_EQ(viewer_->selectedText(), "Or");

  // Without Shift a drag from the same word moves the page and leaves the selection alone.
  controller_.setZoom(toDocument(1, title.firstCharacter()), 2.0);
  const Point start = toView(1, title.firstCharacter());
  const Point zoomedBefore = topLeft();
  x::drag(canvas(), xy(start), {start.x - 120, start.y - 40}, 10, std::chrono::milliseconds(8), 1,
          false);
  g_usleep(120 * 1000);
  x::buttonUp();
  EXPECT_EQ(viewer_->selectedText(), "Or");
  EXPECT_NEAR(topLeft().x - zoomedBefore.x, 60, 1e-6);
  EXPECT_NEAR(topLeft().y - zoomedBefore.y, 20, 1e-6);
}

TEST_F(PdfViewerInputTest, ADoubleClickSelectsAWordATripleClickItsLineAndAClickNothing) {
  openForInput();
  ASSERT_TRUE(waitReady());
  const TitleText title(*viewer_->document());
  ASSERT_TRUE(title.found());
  const Rect& v = title.text.boxes[title.word + 2];
  const Point on = toView(1, v.center());
  loadTextAt(on, 0);
  const auto at = x::onScreen(canvas(), on.x, on.y);
  x::clickAt(at, 1, 2);
  EXPECT_EQ(viewer_->selectedText(), "Orvalis");
  // Past the time in which another click would count with these (twice the double-click time).
  runFor(kClicksApart);
  x::clickAt(at, 1, 3);
  EXPECT_EQ(viewer_->selectedText(), title.line);
  runFor(kClicksApart);
  x::clickAt(at);
  EXPECT_TRUE(viewer_->textSelection().isEmpty());
}

TEST_F(PdfViewerInputTest, CtrlASelectsThePageTextAndCtrlCCopiesIt) {
  openForInput();
  ASSERT_TRUE(waitReady());
  x::click(canvas(), 100, 300);
  x::key(GDK_KEY_a, {GDK_KEY_Control_L});
  ASSERT_TRUE(runUntil([&] { return !viewer_->textSelection().isEmpty(); }));
  EXPECT_EQ(viewer_->textSelection().page, 0);
  const std::string text = viewer_->selectedText();
  EXPECT_NE(text.find("The Orvalis Handbook"), std::string::npos) << text;

  auto clipboard = Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD);
  clipboard->set_text("before");
  x::key(GDK_KEY_c, {GDK_KEY_Control_L});
  EXPECT_EQ(clipboard->wait_for_text(), text);
}

// A file that stays unread until the test writes to it: the open waits, the banner stays.
class Fifo {
 public:
  Fifo() : path_(test::privateTempPath("slow.pdf")) {
    std::filesystem::remove(path_);
    mkfifo(path_.c_str(), 0600);
  }
  ~Fifo() {
    release();
    std::filesystem::remove(path_);
  }
  std::string path() const { return path_.string(); }
  // Lets the waiting open read something that is no PDF. The reader may still be on its way;
  // without one, writing would block.
  void release() {
    if (released_) return;
    released_ = true;
    for (int attempt = 0; attempt < 500; ++attempt) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        const char text[] = "not a PDF";
        [[maybe_unused]] auto written = ::write(fd, text, sizeof text - 1);
        ::close(fd);
        return;
      }
      g_usleep(10 * 1000);
    }
  }

 private:
  std::filesystem::path path_;
  bool released_ = false;
};

TEST_F(PdfViewerInputTest, ClicksOnTheBannersReachTheViewer) {
  Fifo fifo;
  std::vector<Gtk::Widget*> built;
  PdfViewerParams params;
  params.loadingBannerBuilder = [&](int64_t, std::optional<int64_t>) -> Gtk::Widget* {
    built.push_back(Gtk::make_managed<Gtk::Label>("Loading the book"));
    return built.back();
  };
  params.errorBannerBuilder = [&](std::exception_ptr, const std::string&) -> Gtk::Widget* {
    built.push_back(Gtk::make_managed<Gtk::Label>("The book is damaged"));
    return built.back();
  };
  openForInput(std::move(params), fifo.path());
  // On the banner's text, in the middle of the view.
  ASSERT_EQ(built.size(), 1u);
  ASSERT_TRUE(runUntil([&] { return built[0]->get_mapped(); }));
  x::click(canvas());
  EXPECT_TRUE(canvas().has_focus());

  entry_->grab_focus();
  fifo.release();
  ASSERT_TRUE(runUntil([&] { return built.size() == 2 && built[1]->get_mapped(); }));
  x::click(canvas());
  EXPECT_TRUE(canvas().has_focus());
  EXPECT_FALSE(viewer_->isReady());
}

}  // namespace
}  // namespace vv
