// The PDF page under real input through the X server, with the page-number overlay on and off,
// aimed at the place of the page-number label: the wheel scrolls and Ctrl+wheel zooms, a drag
// pans both ways and a fast one flings on, a link under the label is followed, a click gives the
// viewer the keyboard for the page keys, Shift+drag selects what Ctrl+C copies. Nothing stacked
// over the viewer keeps that input: neither the label, nor the transient message, nor the
// banners.

#include <fcntl.h>
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/clipboard.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/pages/embedded_pdf/page_fixture.h"
#include "app/pages/embedded_pdf/pdf_banners.h"
#include "app/widgets/page_indicator/handbook_page_indicator_overlay.h"
#include "app/widgets/page_indicator/page_indicator_geometry.h"
#include "pdf/viewer/page/text_selection.h"

namespace vv {
namespace {

using test::runFor;
using test::runUntil;
namespace x = test::x;

x::ScreenPoint xy(Point p) {
  return {p.x, p.y};
}

std::string overlayName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "OverlayOn" : "OverlayOff";
}

class EmbeddedPdfPageInputTest : public test::PdfPageFixture,
                                 public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PdfPageFixture::SetUp();
    if (IsSkipped()) return;
    settings_->setPageNumberOverlayVisible(GetParam());
  }

  PdfViewer& viewer() { return *part()->viewer(); }
  Gtk::Widget& canvas() { return viewer().canvas(); }
  Point topLeft() {
    const Rect r = controller().visibleRect();
    return {r.x, r.y};
  }

  // Opens the handbook for input and waits until it is ready and, with the overlay on, until the
  // label shows.
  void openReady() {
    openForInput();
    ASSERT_TRUE(waitReady());
    if (GetParam()) {
      ASSERT_TRUE(runUntil([&] { return indicator() && indicator()->labelRect(); }));
    }
  }

  PdfPageIndicatorOverlay* indicator() { return part()->pageIndicator()->indicator(); }

  // The middle of the page-number label in the viewer's coordinates; with the overlay off, where
  // the label would be.
  Point labelPoint() {
    Rect label = pageIndicatorRect(controller().viewSize(), {64, 24});
    int dx = 0, dy = 0;
    if (GetParam()) {
      label = indicator()->labelRect().value();
      indicator()->translate_coordinates(canvas(), 0, 0, dx, dy);
    }
    // Whole pixels, as the pointer goes.
    return {std::round(label.center().x + dx), std::round(label.center().y + dy)};
  }

  // A page point (points from the page's top left) in the document and in the view.
  Point toDocument(int pageNumber, Point pagePoint) {
    const Rect page = *controller().pageRect(pageNumber);
    const Size size = *controller().pageSize(pageNumber);
    return {page.x + pagePoint.x * page.width / size.width,
            page.y + pagePoint.y * page.height / size.height};
  }
  Point toView(int pageNumber, Point pagePoint) {
    const Point doc = toDocument(pageNumber, pagePoint);
    const Rect visible = controller().visibleRect();
    const double zoom = controller().currentZoom();
    return {(doc.x - visible.x) * zoom, (doc.y - visible.y) * zoom};
  }
  // Zooms in until a page point shows under the label (a point near the document's left edge
  // needs a high zoom to come that far right); returns the zoom.
  double bringUnderTheLabel(int pageNumber, Point pagePoint) {
    const Size view = controller().viewSize();
    const Point label = labelPoint();
    const Point doc = toDocument(pageNumber, pagePoint);
    for (double zoom : {2.0, 3.0, 4.0, 6.0, 8.0}) {
      controller().setZoom(
          {doc.x + (view.width / 2 - label.x) / zoom, doc.y + (view.height / 2 - label.y) / zoom},
          zoom);
      const Point shown = toView(pageNumber, pagePoint);
      if (std::abs(shown.x - label.x) < 0.5 && std::abs(shown.y - label.y) < 0.5) return zoom;
    }
    ADD_FAILURE() << "the point cannot be brought under the label";
    return 0;
  }

  void wheelAt(Point p, int notches) { x::wheel(canvas(), xy(p), notches); }
};

TEST_P(EmbeddedPdfPageInputTest, TheWheelScrollsAlongTheLayoutAndCtrlWheelZoomsUnderTheLabel) {
  openReady();
  auto& session = PdfNavigationSessionState::of(PdfDocumentType::handbook);
  struct Case {
    PdfPageDistribution distribution;
    bool sideways;
  } cases[] = {{PdfPageDistribution::horizontalSingle, true},
               {PdfPageDistribution::verticalDouble, false},
               {PdfPageDistribution::verticalSingle, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(pdfPageDistributionName(c.distribution));
    session.rememberPageDistribution(c.distribution);
    ASSERT_TRUE(runUntil(
        [&] { return std::abs(controller().currentZoom() - controller().coverScale()) < 1e-9; }));
    controller().setZoom(controller().pageRect(5)->center(), 2.0);
    const Point before = topLeft();
    wheelAt(labelPoint(), 1);
    const Size view = controller().viewSize();
    // A fifth of the view a notch: sideways only in the horizontal layout.
    EXPECT_NEAR(topLeft().x - before.x, c.sideways ? 0.2 * view.width / 2.0 : 0, 1e-6);
    EXPECT_NEAR(topLeft().y - before.y, c.sideways ? 0 : 0.2 * view.height / 2.0, 1e-6);
  }

  const Point at = labelPoint();

  const Point under{topLeft().x + at.x / 2.0, topLeft().y + at.y / 2.0};
  {
    x::Held ctrl{GDK_KEY_Control_L};
    wheelAt(at, -1);
  }
  const double zoom = controller().currentZoom();
  EXPECT_NEAR(zoom, 2.4, 1e-9);
  EXPECT_NEAR(topLeft().x + at.x / zoom, under.x, 1e-6);
  EXPECT_NEAR(topLeft().y + at.y / zoom, under.y, 1e-6);
}

TEST_P(EmbeddedPdfPageInputTest, ADragFromTheLabelPansBothWaysAndAFastOneFlings) {
  openReady();
  controller().setZoom(controller().pageRect(8)->center(), 3.0);
  const Point at = labelPoint();
  const Point before = topLeft();
  x::drag(canvas(), xy(at), {at.x - 150, at.y - 120}, 10, std::chrono::milliseconds(8), 1, false);
  g_usleep(120 * 1000);  // held still: no fling
  x::buttonUp();
  EXPECT_FALSE(viewer().isFlinging());
  EXPECT_NEAR(topLeft().x - before.x, 50, 1e-6);
  EXPECT_NEAR(topLeft().y - before.y, 40, 1e-6);

  const Point start = topLeft();
  x::flick(canvas(), xy(labelPoint()), {labelPoint().x, labelPoint().y - 300});
  const Point released = topLeft();
  ASSERT_TRUE(viewer().isFlinging());
  ASSERT_TRUE(runUntil([&] { return !viewer().isFlinging(); }, std::chrono::seconds(5)));
  EXPECT_GT(released.y, start.y);
  EXPECT_GT(topLeft().y, released.y);
}

TEST_P(EmbeddedPdfPageInputTest, ALinkUnderTheLabelIsFollowed) {
  openReady();
  // A link that leads to another page, from a page after the first.
  auto document = holder_->documentRef().value();
  ASSERT_NE(document, nullptr);
  int from = 0;
  PdfLink link;
  for (int page = 1; page < document->pageCount() && from == 0; ++page) {
    for (const auto& candidate : document->links(page)) {
      if (candidate.destination && candidate.destination->pageNumber != page + 1) {
        from = page + 1;
        link = candidate;
        break;
      }
    }
  }
  ASSERT_GT(from, 0) << "the handbook has links between pages";
  const double zoom = bringUnderTheLabel(from, link.rect.center());
  ASSERT_GT(zoom, 0);
  // Hovering the link once its page's links arrived shows the pointing hand.
  ASSERT_TRUE(runUntil([&] {
    x::moveTo(x::onScreen(canvas(), labelPoint().x + 1, labelPoint().y));
    x::moveTo(x::onScreen(canvas(), labelPoint().x, labelPoint().y));
    return viewer().cursorName() == "pointer";
  }));
  x::click(canvas(), labelPoint().x, labelPoint().y);
  ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
  EXPECT_EQ(controller().pageNumber(), link.destination->pageNumber);
  EXPECT_DOUBLE_EQ(controller().currentZoom(), zoom);
}

TEST_P(EmbeddedPdfPageInputTest, AClickOnTheLabelGivesTheViewerTheKeysThatTurnPages) {
  openReady();
  ASSERT_TRUE(entry_->has_focus());
  x::click(canvas(), labelPoint().x, labelPoint().y);
  // The click takes effect once the main loop has dispatched it.
  ASSERT_TRUE(runUntil([&] { return canvas().has_focus(); }));

  controller().setZoom(controller().centerPosition(), 2.0);
  int settled = 0;
  auto connection = holder_->pageSettled().addListener([&] { ++settled; });
  const int count = controller().pageCount();
  struct Case {
    guint key;
    bool shift;
    int page;
  } cases[] = {
      {GDK_KEY_Page_Down, false, 2}, {GDK_KEY_space, false, 3},           {GDK_KEY_space, true, 2},
      {GDK_KEY_End, false, count},   {GDK_KEY_Page_Up, false, count - 1}, {GDK_KEY_Home, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << gdk_keyval_name(c.key) << (c.shift ? " with Shift" : ""));
    if (c.shift) {
      x::key(c.key, {GDK_KEY_Shift_L});
    } else {
      x::key(c.key);
    }
    ASSERT_TRUE(runUntil([&] { return !holder_->navigationInFlight(); }));
    EXPECT_EQ(controller().pageNumber(), std::optional<int>(c.page));
    EXPECT_DOUBLE_EQ(controller().currentZoom(), 2.0);
  }
  EXPECT_EQ(settled, 6);
  connection.disconnect();

  // The arrows are the viewer's own: 25 units a press.
  const Point before = topLeft();
  x::key(GDK_KEY_Down);
  EXPECT_NEAR(topLeft().y - before.y, 25 / 2.0, 1e-6);
}

// A word of five letters or more in the lower middle of a page, far enough from the page's left
// edge to be brought under the label.
struct Word {
  int page = 0;  // from 1
  int first = 0, last = 0;
  std::string text;
};

std::optional<Word> wordOnPage(PdfDocument& document, int page) {
  const PdfPageText text = document.pageText(page - 1);
  const Size size = document.pageSizes()[page - 1];
  const int n = static_cast<int>(text.text.size());
  for (int i = 0; i < n; ++i) {
    const auto [first, last] = pdfTextWordAround(text, i);
    i = std::max(i, last - 1);
    if (last - first < 5) continue;
    const Rect& end = text.boxes[last - 1];
    if (end.center().x < size.width * 0.5 || end.center().y < size.height * 0.4) continue;
    bool letters = true;
    for (int k = first; k < last; ++k) {
      letters = letters && text.text[k] < 128 && std::isalpha(static_cast<int>(text.text[k]));
    }
    if (!letters) continue;
    Word word{page, first, last, {}};
    for (int k = first; k < last; ++k) word.text += static_cast<char>(text.text[k]);
    return word;
  }
  return std::nullopt;
}

std::optional<Word> wordInTheMiddle(PdfDocument& document) {
  for (int page = 2; page <= document.pageCount(); ++page) {
    if (auto word = wordOnPage(document, page)) return word;
  }
  return std::nullopt;
}

TEST_P(EmbeddedPdfPageInputTest, ShiftDragFromTheLabelSelectsAndCtrlCCopies) {
  openReady();
  auto document = holder_->documentRef().value();
  ASSERT_NE(document, nullptr);
  const auto word = wordInTheMiddle(*document);
  ASSERT_TRUE(word.has_value());
  const PdfPageText text = document->pageText(word->page - 1);
  const Rect first = text.boxes[word->first], last = text.boxes[word->last - 1];
  // The end of the word under the label; the selection runs back to its start.
  ASSERT_GT(bringUnderTheLabel(word->page, {last.right() - 0.2 * last.width, last.center().y}), 0);
  const Point start = toView(word->page, {first.x + 0.2 * first.width, first.center().y});
  x::moveTo(x::onScreen(canvas(), labelPoint().x, labelPoint().y));
  ASSERT_TRUE(runUntil([&] { return viewer().hasPageText(word->page - 1); }));
  const Point before = topLeft();
  {
    x::Held shift{GDK_KEY_Shift_L};
    x::drag(canvas(), xy(labelPoint()), xy(start));
  }
  EXPECT_EQ(viewer().selectedText(), word->text);
  EXPECT_EQ(topLeft(), before);

  auto clipboard = Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD);
  clipboard->set_text("before");
  x::key(GDK_KEY_c, {GDK_KEY_Control_L});
  EXPECT_EQ(clipboard->wait_for_text(), word->text);
}

TEST_P(EmbeddedPdfPageInputTest, TheTransientMessageLetsClicksAndTheWheelThrough) {
  openReady();
  controller().setZoom(controller().pageRect(5)->center(), 2.0);
  auto& message = part()->transientMessage();
  message.show("Unable to open the link on this device.", std::chrono::seconds(30));
  ASSERT_TRUE(runUntil([&] { return message.get_child_revealed(); }));
  int mx = 0, my = 0;
  message.translate_coordinates(canvas(), message.get_allocated_width() / 2,
                                message.get_allocated_height() / 2, mx, my);
  const Point at{static_cast<double>(mx), static_cast<double>(my)};
  const Point before = topLeft();
  wheelAt(at, 1);
  EXPECT_GT(topLeft().y, before.y);
  x::click(canvas(), at.x, at.y);
  EXPECT_TRUE(runUntil([&] { return canvas().has_focus(); }));
}

// A file that stays unread until the test writes to it: the open waits, the loading banner
// stays.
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
  // Lets the waiting open read something that is no PDF (once the reader is there).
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

TEST_P(EmbeddedPdfPageInputTest, ClicksOnTheLoadingAndErrorBannersReachTheViewer) {
  Fifo fifo;
  openForInput(fifo.path());
  ASSERT_TRUE(entry_->has_focus());
  x::click(canvas());  // the loading banner's text, in the middle
  EXPECT_TRUE(runUntil([&] { return canvas().has_focus(); }));

  entry_->grab_focus();
  fifo.release();
  ASSERT_TRUE(runUntil([&] { return recorder_.reports.size() >= 2; }));
  x::click(canvas(), 40, 40);  // on the error banner, away from its selectable path
  EXPECT_TRUE(runUntil([&] { return canvas().has_focus(); }));
  EXPECT_FALSE(controller().isReady());
}

INSTANTIATE_TEST_SUITE_P(PageNumberOverlay, EmbeddedPdfPageInputTest, testing::Bool(), overlayName);

}  // namespace
}  // namespace vv
