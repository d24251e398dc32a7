// The Table of Content tab in a window on a book of 10 pages, driven through the X server: its
// texts before and without an outline, the tree with its indents, toggles and taps that move the
// viewer keeping the zoom, entries that only group others, the keyboard, and failed moves; then
// the generated books' own outlines.

#include "app/widgets/pdf_outline_tab/pdf_outline_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <string>
#include <vector>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/platform/glib_scheduler.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/pdf_samples.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

// An entry without a page gets no destination, which makes it one that only groups others. Left at
// its default, the children list is empty and the entry is a leaf.
PdfOutlineNode entry(std::string title, std::optional<int> page,
                     std::vector<PdfOutlineNode> children = {}) {
  PdfOutlineNode node;
  node.title = std::move(title);
  // The position is the same for every entry, so the tests tell moves apart by page number. No
  // zoom is given beside left and top.
  if (page) node.destination = PdfDestination{*page, PdfDestinationCommand::xyz, {0.0, 700.0}};
  node.children = std::move(children);
  return node;
}

// Scales (page 2) > Major (3) > Modes (4); Intervals (6); Appendix, which only groups, > Intro
// (8) and a second Intro (9).
std::vector<PdfOutlineNode> bookOutline() {
  // The tests rely on this order: index 0 is the three-level branch, 1 the leaf, 2 the branch
  // without a destination.
  return {entry("Scales", 2, {entry("Major", 3, {entry("Modes", 4)})}),
          entry("Intervals", 6),
          entry("Appendix", std::nullopt, {entry("Intro", 8), entry("Intro", 9)})};
}

// Tests feed outlines in through the holder and read the results from the tab's widgets, the fake
// viewer's recorded destinations, the settled count and the logged messages.
class PdfOutlineTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    // Ten equal pages, numbered from 1, so page 9 can be reached while page 99 lies beyond the
    // end.
    auto fake = std::make_unique<FakePdfViewer>(std::vector<Size>(10, Size{600, 800}));
    // Taken before the move below, which leaves `fake` null. The holder owns the viewer from then
    // on.
    viewer_ = fake.get();
    viewer_->setReady(true);
    holder_ = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
    // Moves finish asynchronously, so tests wait for this count to reach 1 before they look at the
    // viewer.
    holder_->pageSettled().addListener([this] { ++settled_; });
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(640, 480);
    tab_ = Gtk::make_managed<PdfOutlineTab>(
        holder_->outline(), *holder_,
        [this](const std::string& message, const std::string&) { logged_.push_back(message); });
    window_->add(*tab_);
    test::showAndWait(*window_);
  }
  void TearDown() override {
    // The window takes its managed tab with it, so this comes first, while the holder the tab
    // refers to and the scheduler still exist. If SetUp stopped early the window is null and the
    // reset does nothing.
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  // Both steps depend on the current tree, so fetch the branch again after replacing the outline.
  // A bad index throws from at() instead of reading past the end.
  PdfOutlineBranch& top(size_t index) { return *tab_->topLevel().at(index); }
  // Waits for expansions to finish their slide.
  void settle() { test::runFor(std::chrono::milliseconds(250)); }

  // Declared before the other fields and so destroyed after them, the holder included.
  GlibScheduler scheduler_;
  FakePdfViewer* viewer_ = nullptr;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder_;
  std::unique_ptr<Gtk::Window> window_;
  PdfOutlineTab* tab_ = nullptr;
  std::vector<std::string> logged_;
  int settled_ = 0;
};

TEST_F(PdfOutlineTabTest, SaysWhatIsMissingThenShowsTheTreeWithoutReopening) {
  EXPECT_TRUE(tab_->message().get_visible());
  EXPECT_EQ(tab_->message().get_text(), "Table of content becomes available once the PDF loads.");
  // An empty list means a document without an outline; nullopt, used further down, means no
  // document. The two give different texts.
  holder_->replaceOutline(std::vector<PdfOutlineNode>{});
  EXPECT_EQ(tab_->message().get_text(), "This document has no table of content.");

  holder_->replaceOutline(bookOutline());
  test::drain();
  EXPECT_FALSE(tab_->message().get_visible());
  ASSERT_EQ(tab_->topLevel().size(), 3u);
  // Top-level entries show; deeper levels start collapsed.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(top(i).row().get_mapped()) << i;
    EXPECT_FALSE(top(i).expanded()) << i;
  }
  EXPECT_EQ(top(1).toggleButton(), nullptr);  // no children, no toggle

  // The viewer losing its document brings the text back, and the old tree is gone.
  gpointer oldBranch = top(0).gobj();
  // GLib sets the pointer to null when the branch is disposed, so the last check proves the old
  // tree was destroyed and not merely hidden.
  g_object_add_weak_pointer(G_OBJECT(oldBranch), &oldBranch);
  holder_->replaceOutline(std::nullopt);
  EXPECT_TRUE(tab_->message().get_visible());
  EXPECT_TRUE(tab_->topLevel().empty());
  EXPECT_EQ(oldBranch, nullptr);
}

TEST_F(PdfOutlineTabTest, TogglesExpandLevelsIndentedBy16AndNeverMoveTheViewer) {
  holder_->replaceOutline(bookOutline());
  test::drain();
  test::click(*top(0).toggleButton());
  // The child's toggle is clicked next, so the slide has to end first for the pointer to land on
  // it.
  settle();
  ASSERT_TRUE(top(0).expanded());
  PdfOutlineBranch& major = *top(0).children().at(0);
  test::click(*major.toggleButton());
  settle();
  PdfOutlineBranch& modes = *major.children().at(0);
  ASSERT_TRUE(modes.row().get_mapped());
  // The titles start 16 pixels further in per level.
  auto titleX = [&](PdfOutlineBranch& branch) {
    int x = 0, y = 0;
    // The cast is needed because title() gives a const label and translate_coordinates is not a
    // const method. Nothing is changed through it.
    const_cast<Gtk::Label&>(branch.title()).translate_coordinates(*tab_, 0, 0, x, y);
    return x;
  };
  EXPECT_EQ(titleX(major) - titleX(top(0)), 16);
  EXPECT_EQ(titleX(modes) - titleX(top(0)), 32);
  // Intervals has no toggle, yet its title must line up with that of Scales, which has one.
  EXPECT_EQ(titleX(top(1)), titleX(top(0)));
  EXPECT_EQ(modes.title().get_name(), "outline-title-Modes");

  test::click(*top(0).toggleButton());
  settle();
  EXPECT_FALSE(top(0).expanded());
  EXPECT_FALSE(top(0).childrenShown());
  EXPECT_TRUE(viewer_->destinations.empty());
}

TEST_F(PdfOutlineTabTest, ATapTogglesAndGoesToTheEntryKeepingTheZoom) {
  holder_->replaceOutline(bookOutline());
  test::drain();
  // Set before the tap, so the check after the move can tell a kept zoom from a changed one.
  viewer_->setZoomValue(1.5);
  test::click(top(0).row(), 200, 10);
  ASSERT_TRUE(test::runUntil([&] { return settled_ == 1; }));
  EXPECT_TRUE(top(0).expanded());
  ASSERT_EQ(viewer_->destinations.size(), 1u);
  EXPECT_EQ(viewer_->destinations[0].pageNumber, 2);
  EXPECT_DOUBLE_EQ(viewer_->currentZoom(), 1.5);
  // Scales is still sliding open and pushes Appendix down, so a click sent now could miss its row.
  settle();

  // An entry that only groups others toggles and never moves the viewer.
  test::click(top(2).row(), 200, 10);
  settle();
  EXPECT_TRUE(top(2).expanded());
  test::click(top(2).row(), 200, 10);
  settle();
  EXPECT_FALSE(top(2).expanded());
  // Still the one move made by Scales; neither tap on Appendix added another.
  EXPECT_EQ(viewer_->destinations.size(), 1u);
}

TEST_F(PdfOutlineTabTest, EntriesWithTheSameTitleBothShow) {
  holder_->replaceOutline(bookOutline());
  test::drain();
  top(2).setExpanded(true);
  settle();
  ASSERT_EQ(top(2).children().size(), 2u);
  auto& first = *top(2).children()[0];
  auto& second = *top(2).children()[1];
  // The names match, so they cannot tell the two rows apart. The page can: the first Intro leads
  // to 8, the second to 9.
  EXPECT_EQ(first.row().get_name(), second.row().get_name());
  test::click(second.row(), 200, 10);
  ASSERT_TRUE(test::runUntil([&] { return settled_ == 1; }));
  EXPECT_EQ(viewer_->destinations.back().pageNumber, 9);
}

TEST_F(PdfOutlineTabTest, TheKeyboardExpandsCollapsesMovesAndGoes) {
  holder_->replaceOutline(bookOutline());
  test::drain();
  top(0).row().grab_focus();
  test::sendKey(*window_, GDK_KEY_Right);  // expands
  settle();
  EXPECT_TRUE(top(0).expanded());
  test::sendKey(*window_, GDK_KEY_Right);  // into the first child
  EXPECT_TRUE(top(0).children().at(0)->row().has_focus());
  test::sendKey(*window_, GDK_KEY_Left);  // back to the parent
  EXPECT_TRUE(top(0).row().has_focus());
  test::sendKey(*window_, GDK_KEY_Down);
  EXPECT_TRUE(top(0).children().at(0)->row().has_focus());
  test::sendKey(*window_, GDK_KEY_Down);  // Modes is collapsed away: on to Intervals
  EXPECT_TRUE(top(1).row().has_focus());
  test::sendKey(*window_, GDK_KEY_Return);
  ASSERT_TRUE(test::runUntil([&] { return settled_ == 1; }));
  EXPECT_EQ(viewer_->destinations.back().pageNumber, 6);
  // From Intervals, Up goes to Major and again to Scales. Scales is expanded, so Left collapses
  // it, whereas Left on the collapsed Major above went to its parent.
  test::sendKey(*window_, GDK_KEY_Up);
  test::sendKey(*window_, GDK_KEY_Up);
  test::sendKey(*window_, GDK_KEY_Left);  // collapses
  settle();
  EXPECT_FALSE(top(0).expanded());
}

TEST_F(PdfOutlineTabTest, AMoveThatFailsIsLoggedAndTheViewerStays) {
  holder_->replaceOutline(std::vector<PdfOutlineNode>{entry("Beyond the end", 99)});
  test::drain();
  test::click(top(0).row(), 200, 10);
  ASSERT_TRUE(test::runUntil([&] { return !logged_.empty(); }));
  ASSERT_EQ(logged_.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // reason inside the brackets is left open.
  EXPECT_EQ(logged_[0].rfind("PdfOutlineTab: unable to go to page 99 (", 0), 0u) << logged_[0];
  EXPECT_EQ(logged_[0].back(), '.');
  EXPECT_EQ(viewer_->pageNumber(), 1);
}

// The generated books' own outlines, opened by the engine: expanding down to the deepest entry
// (the third level where the book has one) with the pointer, moving there, and collapsing again.
class PdfOutlineTabBookTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler_);
    PdfEngine::initialize();
    book_ = PdfEngine::open(test::samplePath(GetParam()));
    // The fake gets the book's real page sizes, so the page numbers in its outline can be reached.
    auto fake = std::make_unique<FakePdfViewer>(book_->pageSizes());
    viewer_ = fake.get();
    viewer_->setReady(true);
    viewer_->setZoomValue(1.25);
    holder_ = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
    holder_->pageSettled().addListener([this] { ++settled_; });
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(640, 480);
    tab_ = Gtk::make_managed<PdfOutlineTab>(holder_->outline(), *holder_);
    window_->add(*tab_);
    test::showAndWait(*window_);
    // Set once the tab is on screen, so the tree is built in a window already showing.
    holder_->replaceOutline(book_->outline());
    test::drain();
  }
  void TearDown() override {
    window_.reset();
    Scheduler::setInstance(nullptr);
  }

  GlibScheduler scheduler_;
  std::shared_ptr<PdfDocument> book_;
  FakePdfViewer* viewer_ = nullptr;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder_;
  std::unique_ptr<Gtk::Window> window_;
  PdfOutlineTab* tab_ = nullptr;
  int settled_ = 0;
};

TEST_P(PdfOutlineTabBookTest, ExpandsToTheDeepestEntryGoesThereAndCollapses) {
  ASSERT_FALSE(tab_->topLevel().empty());
  // The first path down through entries that have children, to the third level at most.
  PdfOutlineBranch* top = nullptr;
  for (PdfOutlineBranch* branch : tab_->topLevel()) {
    if (branch->hasChildren()) {
      top = branch;
      break;
    }
  }
  ASSERT_NE(top, nullptr) << "the book's outline has no second level";
  PdfOutlineBranch* entry = top;
  // Each round opens one level and steps into it: level 1 to 2, then 2 to 3, where it stops. A
  // leaf ends it sooner. Since `top` has children, at least one round runs and `entry` ends up
  // below `top`.
  while (entry->level() < 3 && entry->hasChildren()) {
    test::click(*entry->toggleButton());
    test::runFor(std::chrono::milliseconds(250));
    ASSERT_TRUE(entry->childrenShown());
    // The first child is the fallback; a child with children of its own is preferred, as it leads
    // deeper.
    PdfOutlineBranch* next = entry->children().front();
    for (PdfOutlineBranch* child : entry->children()) {
      if (child->hasChildren()) {
        next = child;
        break;
      }
    }
    entry = next;
  }
  // Only the handbook must reach the third level; the manual may end at the second.
  if (std::string(GetParam()).find("handbook") != std::string::npos) {
    EXPECT_EQ(entry->level(), 3);
  }
  // Without a destination the tap would move nothing and the wait below would run out.
  ASSERT_TRUE(entry->node().destination.has_value());
  ASSERT_TRUE(entry->row().get_mapped());

  test::click(entry->row(), 100, 10);
  ASSERT_TRUE(test::runUntil([&] { return settled_ == 1; }));
  EXPECT_EQ(viewer_->destinations.back().pageNumber, entry->node().destination->pageNumber);
  EXPECT_DOUBLE_EQ(viewer_->currentZoom(), 1.25);

  test::click(*top->toggleButton());
  test::runFor(std::chrono::milliseconds(250));
  EXPECT_FALSE(top->expanded());
  // Only the top branch was collapsed, yet the entry one or two levels below must disappear with
  // it.
  EXPECT_FALSE(entry->row().get_mapped());
}

// GoogleTest allows no dashes or dots in parameter names, so the file names are turned into plain
// words. Another book without "handbook" in its name would also become Manual, and duplicate names
// are rejected.
INSTANTIATE_TEST_SUITE_P(Books, PdfOutlineTabBookTest,
                         ::testing::Values("the-orvalis-handbook.pdf", "user-manual.pdf"),
                         [](const auto& info) {
                           return std::string(info.param).find("handbook") != std::string::npos
                                      ? std::string("Handbook")
                                      : std::string("Manual");
                         });

}  // namespace
}  // namespace vv
