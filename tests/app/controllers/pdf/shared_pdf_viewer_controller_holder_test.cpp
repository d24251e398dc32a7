/*
 * Covers the holder that several parts of the program share for one PDF viewer, the lookup of one
 * holder per book, and the byte budget for page images. The holder lets one navigation run at a
 * time and drops others, publishes the searcher and the outline to listeners, and passes on
 * page-settled signals. The tests control timing through promises they resolve themselves, and
 * count notifications to show that a change is reported once.
 */
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controllers/pdf/pdf_image_cache_budget.h"
#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/navigation/scoped_connection.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

// Counts disposals, so that both a missing and a repeated one show up.
class CountingSearcher : public PdfTextSearcherHandle {
 public:
  void dispose() override { ++disposals; }
  int disposals = 0;
};

class HolderTest : public ::testing::Test {
 protected:
  // The listener reads the flag during the notification, so the list holds what an observer sees
  // at that moment, not just how often it was told.
  HolderTest() {
    inFlightConnection_.emplace(holder.navigationInFlightChanged().addListener(
        [this] { inFlightReports.push_back(holder.navigationInFlight()); }));
  }

  SharedPdfViewerControllerHolder holder{std::make_unique<FakePdfViewer>()};
  std::vector<bool> inFlightReports;

 private:
  // Declared last and so destroyed first, while the holder it listens to and the list its callback
  // fills still exist.
  std::optional<testing::ScopedConnection> inFlightConnection_;
};

TEST_F(HolderTest, SecondNavigationWhileOneIsInFlightIsDropped) {
  Promise<Unit> first;
  int runs = 0;
  // The comma expression counts the run and then returns the promise's future, which keeps this
  // navigation in flight until the test resolves it.
  auto firstDone = holder.runSerializedNavigation([&] { return ++runs, first.future(); });
  // A dropped request is not queued: its action does not run, and its future is done at once with
  // false.
  auto secondDone = holder.runSerializedNavigation([&] { return ++runs, readyUnit(); });

  EXPECT_EQ(runs, 1);
  ASSERT_TRUE(secondDone.isDone());
  EXPECT_FALSE(secondDone.get());
  EXPECT_TRUE(holder.navigationInFlight());
  EXPECT_FALSE(firstDone.isDone());

  first.resolve(Unit{});
  EXPECT_TRUE(firstDone.get());
  EXPECT_FALSE(holder.navigationInFlight());
  EXPECT_EQ(inFlightReports, (std::vector<bool>{true, false}));

  // Free again: the next request runs.
  EXPECT_TRUE(holder.runSerializedNavigation([&] { return ++runs, readyUnit(); }).get());
  EXPECT_EQ(runs, 2);
}

TEST_F(HolderTest, FailingNavigationClearsTheFlagBeforeTheErrorArrives) {
  // An action can fail through its future or by throwing before it returns one; both must reach
  // the caller as an error and clear the flag.
  struct Case {
    const char* name;
    std::function<Future<Unit>()> action;
  } cases[] = {
      {"failed future",
       [] { return Future<Unit>::failed(std::make_exception_ptr(std::runtime_error("x"))); }},
      {"throws", []() -> Future<Unit> { throw std::runtime_error("x"); }},
  };
  for (auto& c : cases) {
    inFlightReports.clear();
    // Starts as true so that the check also fails if the error handler does not run.
    bool flagWhenErrorArrived = true;
    holder.runSerializedNavigation(c.action).then(
        [](bool) { ADD_FAILURE(); },
        [&](std::exception_ptr) { flagWhenErrorArrived = holder.navigationInFlight(); });
    EXPECT_FALSE(flagWhenErrorArrived) << c.name;
    EXPECT_EQ(inFlightReports, (std::vector<bool>{true, false})) << c.name;
  }
}

TEST_F(HolderTest, ReplacingTheSearcherDisposesTheOldOneOnlyWhenItChanges) {
  auto first = std::make_shared<CountingSearcher>();
  auto second = std::make_shared<CountingSearcher>();
  int notifications = 0;
  testing::ScopedConnection c =
      holder.textSearcherListenable().addListener([&] { ++notifications; });

  holder.replaceTextSearcher(first);
  // Setting the same searcher again must neither dispose it, as it is still in use, nor notify.
  holder.replaceTextSearcher(first);
  EXPECT_EQ(first->disposals, 0);
  EXPECT_EQ(notifications, 1);

  holder.replaceTextSearcher(second);
  EXPECT_EQ(first->disposals, 1);
  EXPECT_EQ(holder.textSearcher(), second);

  holder.replaceTextSearcher(nullptr);
  EXPECT_EQ(second->disposals, 1);
  EXPECT_EQ(holder.textSearcher(), nullptr);
  // The three real changes count: to first, to second, and to none.
  EXPECT_EQ(notifications, 3);
}

TEST_F(HolderTest, OutlineIsPublishedAsACopyOrNone) {
  std::vector<PdfOutlineNode> nodes = {{"Intervals", PdfDestination::xyz(3, 0, 700), {}}};
  holder.replaceOutline(nodes);
  // Changing the caller's vector after publishing shows that the holder keeps its own nodes.
  nodes[0].title = "changed afterwards";
  ASSERT_NE(holder.outline().value(), nullptr);
  EXPECT_EQ(holder.outline().value()->at(0).title, "Intervals");

  holder.replaceOutline(std::nullopt);
  EXPECT_EQ(holder.outline().value(), nullptr);
}

TEST_F(HolderTest, PageSettledCallbackNotifiesListeners) {
  int settled = 0;
  testing::ScopedConnection c = holder.pageSettled().addListener([&] { ++settled; });
  holder.notifyPageSettled();
  // The callback object does the same as the direct call, so the two together give 2.
  holder.notifyPageSettledCallback()();
  EXPECT_EQ(settled, 2);
}

TEST(PdfViewerControllerHolders, OneHolderPerBookFromTheInstalledFactory) {
  std::vector<PdfDocumentType> made;
  // Installed before the first lookup, because the holders get their viewers from this factory.
  setPdfViewerControllerFactory([&](PdfDocumentType type) {
    made.push_back(type);
    return std::make_unique<FakePdfViewer>();
  });
  auto& handbook = pdfViewerControllerHolderFor(PdfDocumentType::handbook);
  auto& manual = pdfViewerControllerHolderFor(PdfDocumentType::userManual);
  EXPECT_NE(&handbook, &manual);
  EXPECT_EQ(&HandbookPdfViewerControllerHolder::instance(), &handbook);
  EXPECT_EQ(&UserManualPdfViewerControllerHolder::instance(), &manual);
  EXPECT_EQ(&HandbookPdfViewerControllerHolder::navigationInFlightChanged(),
            &handbook.navigationInFlightChanged());
  EXPECT_EQ(sharedPdfViewerControllerHolders().size(), 2u);
  // Despite the repeated lookups above, the factory ran once per book, in the order in which the
  // books were first asked for.
  EXPECT_EQ(made,
            (std::vector<PdfDocumentType>{PdfDocumentType::handbook, PdfDocumentType::userManual}));
}

TEST(PdfImageCacheBudget, SharedBudgetIs240MiBAndPerViewerIs140MiB) {
  EXPECT_EQ(pdfViewerImageCacheBytes, 140 * 1024 * 1024);
  EXPECT_EQ(sharedPdfImageCacheBudget().maximumBytes(), 240 * 1024 * 1024);
  EXPECT_EQ(&sharedPdfImageCacheBudget(), &sharedPdfImageCacheBudget());
}

TEST(PdfImageCacheBudget, ReservationsStayWithinTheMaximum) {
  PdfImageCacheBudget budget(100);
  EXPECT_TRUE(budget.tryReserve(60));
  // 60 + 41 = 101 exceeds 100, and the refusal must reserve nothing: 60 + 40 = 100 still fits
  // exactly. Releasing 30 then leaves 70.
  EXPECT_FALSE(budget.tryReserve(41));
  EXPECT_TRUE(budget.tryReserve(40));
  budget.release(30);
  EXPECT_EQ(budget.usedBytes(), 70);
}

TEST(PdfImageCacheBudget, NegativeMaximumIsRejectedNamingTheArgument) {
  try {
    PdfImageCacheBudget budget(-1);
    // Reached when the constructor does not throw, which would otherwise let the test pass
    // unnoticed.
    ADD_FAILURE();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("maximumBytes"), std::string::npos);
  }
  // Zero is the lowest accepted maximum.
  EXPECT_NO_THROW(PdfImageCacheBudget(0));
}

}  // namespace
}  // namespace vv
