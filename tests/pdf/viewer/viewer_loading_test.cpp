// The amount read while a book opens: the engine counts each byte of the file once and reports
// the final amount last, and the viewer's loading banner follows it up to that amount before the
// pages replace it.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/viewer_fixture.h"

namespace vv {
namespace {

using test::runUntil;

// A copy of the handbook whose cross-reference offset points past the end: MuPDF rebuilds the
// table by reading the whole file.
std::string repairedCopy() {
  const auto path = test::privateTempPath("repair.pdf");
  std::ifstream in(test::handbookPath(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = bytes.rfind("startxref");
  if (at == std::string::npos) return {};
  for (size_t i = at + 9; i < bytes.size() && bytes[i] != '%'; ++i) {
    if (std::isdigit(static_cast<unsigned char>(bytes[i]))) bytes[i] = '9';
  }
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

int64_t sizeOf(const std::string& path) {
  return static_cast<int64_t>(std::filesystem::file_size(path));
}

TEST(PdfOpenProgress, CountsEachByteOnceAndReportsTheFinalAmountLast) {
  PdfEngine::initialize();
  const std::string repaired = repairedCopy();
  ASSERT_FALSE(repaired.empty());
  struct Case {
    const char* name;
    std::string path;
    bool opens;
    bool readsAll;
  } cases[] = {
      {"a sound book reads what it needs", test::handbookPath(), true, false},
      {"a repaired book reads everything once", repaired, true, true},
      {"a missing file reads nothing", repaired + ".missing", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int64_t> reports;
    std::shared_ptr<PdfDocument> document;
    try {
      document = PdfEngine::open(c.path, [&](int64_t bytes) { reports.push_back(bytes); });
    } catch (const PdfOpenError&) {
    }
    EXPECT_EQ(document != nullptr, c.opens);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    if (!c.opens) {
      EXPECT_EQ(reports.back(), 0);
      continue;
    }
    const int64_t size = sizeOf(c.path);
    EXPECT_GT(reports.back(), 0);
    EXPECT_LE(reports.back(), size);
    if (c.readsAll) {
      EXPECT_EQ(reports.back(), size);
    }
    // Reading pages afterwards tells nobody.
    const size_t told = reports.size();
    document->pageText(document->pageCount() - 1);
    EXPECT_EQ(reports.size(), told);
  }
  std::filesystem::remove(repaired);
}

// A loading banner that shows the amount it is told.
class RecordingBanner : public Gtk::Label, public PdfLoadingProgressView {
 public:
  RecordingBanner(std::vector<std::pair<int64_t, std::optional<int64_t>>>& seen, int64_t loaded,
                  std::optional<int64_t> total)
      : seen_(seen) {
    setLoadingProgress(loaded, total);
  }
  void setLoadingProgress(int64_t loaded, std::optional<int64_t> total) override {
    seen_.emplace_back(loaded, total);
    set_text(std::to_string(loaded));
  }

 private:
  std::vector<std::pair<int64_t, std::optional<int64_t>>>& seen_;
};

class PdfViewerLoadingTest : public test::PdfViewerFixture,
                             public ::testing::WithParamInterface<bool> {};

TEST_P(PdfViewerLoadingTest, TheBannerFollowsTheBytesReadUpToTheWholeFile) {
  const bool updatesInPlace = GetParam();
  const std::string path = repairedCopy();
  ASSERT_FALSE(path.empty());
  const int64_t size = sizeOf(path);
  std::vector<std::pair<int64_t, std::optional<int64_t>>> seen;
  int built = 0;
  PdfViewerParams params;
  params.loadingBannerBuilder = [&](int64_t loaded, std::optional<int64_t> total) -> Gtk::Widget* {
    ++built;
    if (updatesInPlace) return Gtk::make_managed<RecordingBanner>(seen, loaded, total);
    seen.emplace_back(loaded, total);
    return Gtk::make_managed<Gtk::Label>(std::to_string(loaded));
  };
  open(std::move(params), path);
  ASSERT_TRUE(waitReady());
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.front(), (std::pair<int64_t, std::optional<int64_t>>{0, size}));
  EXPECT_EQ(seen.back(), (std::pair<int64_t, std::optional<int64_t>>{size, size}));
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i - 1].first, seen[i].first);
  // A banner that takes the amount itself is built once; any other is built for each amount.
  EXPECT_EQ(built, updatesInPlace ? 1 : static_cast<int>(seen.size()));
  close();
  std::filesystem::remove(path);
}

std::string bannerName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "InPlace" : "Rebuilt";
}

INSTANTIATE_TEST_SUITE_P(Banners, PdfViewerLoadingTest, testing::Bool(), bannerName);

}  // namespace
}  // namespace vv
