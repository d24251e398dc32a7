// The searcher over the generated handbook as the engine extracts it: words hyphenated at a line
// end and words set with ligatures are found as typed.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/controllers/search/pdf_search_pattern.h"
#include "app/controllers/search/scheduler_search_host.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "base/manual_scheduler.h"
#include "pdf/api/pdf_document_text_source.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/engine/search/engine_text_searcher.h"

namespace vv {
namespace {

bool isLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'\uFB01' || c == u'\uFB02';
}

// A word of the page around position `at`, as printed (markers and ligatures included).
std::u16string printedWordAround(const std::u16string& text, size_t at) {
  size_t from = at, to = at + 1;
  while (from > 0 && isLetter(text[from - 1])) --from;
  while (to < text.size() && isLetter(text[to])) ++to;
  return text.substr(from, to - from);
}

// The same word as a reader types it.
std::u16string typed(const std::u16string& printed) {
  std::u16string out;
  for (char16_t c : printed) {
    if (c == kPdfHyphenJoin) continue;
    if (c == u'\uFB01')
      out += u"fi";
    else if (c == u'\uFB02')
      out += u"fl";
    else
      out += c;
  }
  return out;
}

struct Sample {
  int pageNumber = 0;
  std::u16string printed;
};

// The first word of the document that contains `c` with letters on both sides.
std::optional<Sample> firstWordWith(PdfTextSource& source, char16_t c) {
  for (int page = 1; page <= source.pageCount(); ++page) {
    const std::u16string text = source.pageText(page).text;
    for (size_t at = text.find(c); at != std::u16string::npos; at = text.find(c, at + 1)) {
      std::u16string word = printedWordAround(text, at);
      if (word.size() >= 5 && word.front() != c && word.back() != c) return Sample{page, word};
    }
  }
  return std::nullopt;
}

class HandbookSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { PdfEngine::initialize(); }

  void SetUp() override {
    document_ = PdfEngine::open(std::string(VV_SAMPLES_DIR) + "/the-orvalis-handbook.pdf");
    source_ = std::make_shared<PdfDocumentTextSource>(document_);
    viewer_ = std::make_unique<testing::FakePdfViewer>(document_->pageSizes());
    searcher_ = std::make_unique<EngineTextSearcher>(source_, *viewer_, host_);
  }

  // Every occurrence found on `pageNumber`, as printed on the page.
  std::vector<std::u16string> search(const std::u16string& query, int pageNumber) {
    searcher_->startSearch(pdfSearchPattern(query), false, 1);
    scheduler_.advance(PdfTextSearcher::kStartDelay);
    EXPECT_TRUE(scheduler_.runUntil([&] { return !searcher_->isSearching(); }));
    std::vector<std::u16string> found;
    for (const auto& m : searcher_->matches()) {
      if (m.pageNumber != pageNumber) continue;
      found.push_back(m.context.substr(m.start - m.contextStart, m.end - m.start));
      EXPECT_FALSE(m.rects.empty());
    }
    return found;
  }

  ManualScheduler scheduler_;
  SchedulerSearchHost host_{scheduler_};
  std::shared_ptr<PdfDocument> document_;
  std::shared_ptr<PdfTextSource> source_;
  std::unique_ptr<testing::FakePdfViewer> viewer_;
  std::unique_ptr<EngineTextSearcher> searcher_;
};

TEST_F(HandbookSearch, FindsAWordHyphenatedAtALineEnd) {
  auto sample = firstWordWith(*source_, kPdfHyphenJoin);
  ASSERT_TRUE(sample) << "the handbook has no hyphenated line ends";
  const auto found = search(typed(sample->printed), sample->pageNumber);
  EXPECT_NE(std::find(found.begin(), found.end(), sample->printed), found.end());
}

TEST_F(HandbookSearch, FindsAWordSetWithALigature) {
  auto sample = firstWordWith(*source_, u'\uFB01');
  ASSERT_TRUE(sample) << "the handbook has no fi ligature inside a word";
  const auto found = search(typed(sample->printed), sample->pageNumber);
  EXPECT_NE(std::find(found.begin(), found.end(), sample->printed), found.end());
}

}  // namespace
}  // namespace vv
