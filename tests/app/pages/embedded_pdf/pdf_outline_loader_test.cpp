// Loading the outline for the holder: published when read, none with one log line when not, and
// a debug line when even logging fails.

#include "app/controllers/pdf/pdf_outline_loader.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/pages/embedded_pdf/page_test_support.h"

namespace vv {
namespace {

// Checks how loadPdfOutlineSafely turns a loader callback into the holder's outline. The tests
// decide when and how the loader ends: by a promise resolved later, a failed future, or a throw
// before there is any future. Failures end in a finished future without an error, so a caller sees
// them only as a null outline and a log line. The shared logger also insists on a stack trace.
class LoadPdfOutlineSafelyTest : public ::testing::Test {
 protected:
  SharedPdfViewerControllerHolder holder_{std::make_unique<testing::FakePdfViewer>()};
  std::vector<std::string> logged_;
  PdfOutlineFailureLogger logger_ = [this](const std::string& message, const std::string& trace) {
    logged_.push_back(message);
    EXPECT_FALSE(trace.empty());
  };
};

TEST_F(LoadPdfOutlineSafelyTest, PublishesTheLoadedOutline) {
  Promise<std::vector<PdfOutlineNode>> loading;
  auto done = loadPdfOutlineSafely(holder_, [&] { return loading.future(); }, logger_);
  EXPECT_FALSE(done.isDone());
  loading.resolve({{"Scales", PdfDestination::xyz(3, 0, 800), {{"Major", std::nullopt, {}}}}});
  ASSERT_TRUE(done.isDone());
  ASSERT_NE(holder_.outline().value(), nullptr);
  EXPECT_EQ(holder_.outline().value()->at(0).title, "Scales");
  EXPECT_EQ(holder_.outline().value()->at(0).children.size(), 1u);
  EXPECT_TRUE(logged_.empty());
}

TEST_F(LoadPdfOutlineSafelyTest, AFailureBecomesNoneAndOneLogLine) {
  // Starts with an old outline, so that the null after the first round shows it was removed and
  // not merely never set.
  holder_.replaceOutline(std::vector<PdfOutlineNode>{{"Old", std::nullopt, {}}});
  for (bool throwsAtOnce : {false, true}) {
    logged_.clear();
    auto done = loadPdfOutlineSafely(
        holder_,
        [&]() -> Future<std::vector<PdfOutlineNode>> {
          // Thrown from the call itself, with no future to carry the error; the result must match
          // that of a failed future.
          if (throwsAtOnce) throw std::runtime_error("boom");
          return Future<std::vector<PdfOutlineNode>>::failed(
              std::make_exception_ptr(std::runtime_error("boom")));
        },
        logger_);
    ASSERT_TRUE(done.isDone());
    EXPECT_FALSE(done.hasError());
    EXPECT_EQ(holder_.outline().value(), nullptr);
    EXPECT_EQ(logged_, (std::vector<std::string>{"PDF outline unavailable: boom"}));
  }
}

TEST_F(LoadPdfOutlineSafelyTest, WhenLoggingFailsTooItGoesToTheDebugOutput) {
  // Must exist before the load: its constructor redirects the process-wide debug output, and its
  // destructor resets it.
  test::PageRecorder recorder;
  auto done = loadPdfOutlineSafely(
      holder_,
      [] {
        return Future<std::vector<PdfOutlineNode>>::failed(
            std::make_exception_ptr(std::runtime_error("boom")));
      },
      [](const std::string&, const std::string&) { throw std::runtime_error("disk full"); });
  ASSERT_TRUE(done.isDone());
  EXPECT_FALSE(done.hasError());
  // The newline in the sought text shows that the message goes on after the first error; what
  // follows is not checked.
  EXPECT_TRUE(recorder.printedContaining("Unable to log PDF outline failure: boom\n"));
}

}  // namespace
}  // namespace vv
