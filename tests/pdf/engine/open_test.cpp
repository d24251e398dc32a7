/*
 * Opens real and generated PDFs through PdfEngine and checks the page count, page sizes and path
 * of the document, or the reason why opening failed. The success tests use the two sample books
 * and small fixtures written into a temporary folder. The failure table creates one bad file per
 * case and feeds it to both ways of opening: open() must throw a PdfOpenError, while openAsync()
 * must hand the same failure to its callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "pdf/api/pdf_engine.h"
#include "pdf_fixtures.h"

namespace vv {
namespace {

using ::testing::HasSubstr;
using testing::TempFolder;

class PdfOpenTest : public ::testing::Test {
 protected:
  // GoogleTest calls this before each test, so initialize() runs many times in one process and has
  // to tolerate that.
  void SetUp() override { PdfEngine::initialize(); }
  TempFolder folder_;
};

TEST_F(PdfOpenTest, HandbookIsAboutOneHundredTwentyA4Pages) {
  auto doc = PdfEngine::open(testing::handbookPath());
  EXPECT_GE(doc->pageCount(), 100);
  ASSERT_EQ(static_cast<int>(doc->pageSizes().size()), doc->pageCount());
  for (const Size& size : doc->pageSizes()) {
    // A4 is 210 × 297 mm, and at 72 points per inch 210 / 25.4 × 72 = 595.28, hence the tolerance
    // for a rounded value.
    EXPECT_NEAR(size.width, 595.28, 0.01);
    EXPECT_NEAR(size.height, 841.89, 0.01);
  }
  EXPECT_EQ(doc->path(), testing::handbookPath());
}

TEST_F(PdfOpenTest, ManualMixesPageSizesAndOrientations) {
  auto doc = PdfEngine::open(testing::manualPath());
  int landscape = 0, portrait = 0;
  bool hasA5 = false, hasLetter = false;
  for (const Size& size : doc->pageSizes()) {
    (size.width > size.height ? landscape : portrait)++;
    // Both flags stay true once a page has matched. Only upright A5 counts, 148 × 210 mm or 419.53
    // × 595.28 points. Letter is a whole number of points, 8.5 × 72 = 612 by 11 × 72 = 792, so it
    // is compared exactly.
    hasA5 =
        hasA5 || (std::abs(size.width - 419.53) < 0.01 && std::abs(size.height - 595.28) < 0.01);
    hasLetter = hasLetter || (size == Size{612, 792});
  }
  EXPECT_GT(landscape, 0);
  EXPECT_GT(portrait, 0);
  EXPECT_TRUE(hasA5);
  EXPECT_TRUE(hasLetter);
}

TEST_F(PdfOpenTest, PageSizesHaveRotationApplied) {
  auto path = folder_.file("rotated.pdf");
  testing::writeFixturePdf(
      path, testing::FixturePdf::withPages({{200, 100, 0}, {200, 100, 90}, {200, 100, 270}}));
  auto doc = PdfEngine::open(path);
  // A quarter turn either way swaps the sides, so 200 × 100 with a rotation of 90 or 270 is
  // reported as 100 × 200.
  EXPECT_EQ(doc->pageSizes(), (std::vector<Size>{{200, 100}, {100, 200}, {100, 200}}));
  EXPECT_EQ(doc->pageSize(1), (Size{100, 200}));
  // Page indexes count from 0, so with three pages 3 is the first one out of range.
  EXPECT_THROW(doc->pageSize(3), std::out_of_range);
}

// An owner password alone makes the fixture encrypt the file, yet open() gets no password and must
// still read its single default page.
TEST_F(PdfOpenTest, DocumentEncryptedWithoutUserPasswordOpens) {
  auto path = folder_.file("owner-only.pdf");
  testing::writeFixturePdf(path, testing::FixturePdf::encrypted("", "owner"));
  EXPECT_EQ(PdfEngine::open(path)->pageCount(), 1);
}

// The table is built before a test folder exists, so a case holds a function that makes its file,
// and the test runs it with its own folder.
struct OpenFailureCase {
  const char* name;
  std::function<std::string(TempFolder&)> makeFile;  // returns the path to open
  PdfOpenFailure failure;
  const char* reason;
};

std::string handbookPrefix(size_t bytes) {
  return testing::readFile(testing::handbookPath()).substr(0, bytes);
}

// The last column is a piece of text that the error message must contain. For the folder case,
// file("") appends an empty name and so yields the folder itself.
const OpenFailureCase kFailures[] = {
    {"Missing", [](TempFolder& f) { return f.file("absent.pdf").string(); },
     PdfOpenFailure::missingFile, "does not exist"},
    {"Folder", [](TempFolder& f) { return f.file("").string(); }, PdfOpenFailure::unreadable,
     "cannot be read"},
    {"Text",
     [](TempFolder& f) {
       testing::writeFile(f.file("notes.pdf"), "These are notes, not a PDF.\n");
       return f.file("notes.pdf").string();
     },
     PdfOpenFailure::notPdf, "not a PDF"},
    {"Empty",
     [](TempFolder& f) {
       testing::writeFile(f.file("empty.pdf"), "");
       return f.file("empty.pdf").string();
     },
     PdfOpenFailure::notPdf, "not a PDF"},
    {"HeaderThenGarbage",
     [](TempFolder& f) {
       // The header is what separates this case from the plain text above: with it the file counts
       // as a damaged PDF, without it as no PDF.
       testing::writeFile(f.file("garbage.pdf"), "%PDF-1.7\n" + std::string(4000, '\x9c'));
       return f.file("garbage.pdf").string();
     },
     PdfOpenFailure::damaged, "damaged"},
    {"TruncatedBook",
     [](TempFolder& f) {
       testing::writeFile(f.file("truncated.pdf"), handbookPrefix(600));
       return f.file("truncated.pdf").string();
     },
     PdfOpenFailure::damaged, "damaged"},
    {"UserPassword",
     [](TempFolder& f) {
       testing::writeFixturePdf(f.file("locked.pdf"),
                                testing::FixturePdf::encrypted("secret", "owner"));
       return f.file("locked.pdf").string();
     },
     PdfOpenFailure::passwordProtected, "password"},
};

// The parameter comes in through WithParamInterface because PdfOpenTest already derives from Test;
// TestWithParam would bring in a second Test base.
class PdfOpenFailureTest : public PdfOpenTest,
                           public ::testing::WithParamInterface<OpenFailureCase> {};

TEST_P(PdfOpenFailureTest, ReportsWhyTheFileCannotBeOpened) {
  std::string path = GetParam().makeFile(folder_);
  try {
    PdfEngine::open(path);
    // Reached only if open() returns. An exception of another type is not caught below and fails
    // the test as well.
    FAIL() << "opened " << path;
  } catch (const PdfOpenError& error) {
    EXPECT_EQ(error.failure(), GetParam().failure);
    EXPECT_EQ(error.path(), path);
    EXPECT_THAT(error.what(), HasSubstr(path));
    EXPECT_THAT(error.what(), HasSubstr(GetParam().reason));
  }
}

TEST_P(PdfOpenFailureTest, AsynchronousOpenReportsTheSameFailure) {
  std::string path = GetParam().makeFile(folder_);
  testing::Waiter<PdfOpenResult> waiter;
  PdfEngine::openAsync(path, waiter.callback());
  PdfOpenResult result = waiter.get();
  EXPECT_EQ(result.document, nullptr);
  // Stops the test here when there is no error, since the next line dereferences the optional.
  ASSERT_TRUE(result.error.has_value());
  EXPECT_EQ(result.error->failure(), GetParam().failure);
}

INSTANTIATE_TEST_SUITE_P(Files, PdfOpenFailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfOpenTest, AsynchronousOpenDeliversTheDocument) {
  testing::Waiter<PdfOpenResult> waiter;
  PdfEngine::openAsync(testing::manualPath(), waiter.callback());
  PdfOpenResult result = waiter.get();
  ASSERT_NE(result.document, nullptr);
  EXPECT_FALSE(result.error.has_value());
  EXPECT_GT(result.document->pageCount(), 0);
}

}  // namespace
}  // namespace vv
