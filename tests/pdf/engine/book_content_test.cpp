// Outline, links and text of the generated handbook, checked against each other.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "pdf/api/pdf_document_text_source.h"
#include "pdf/api/pdf_engine.h"
#include "pdf_fixtures.h"

namespace vv {
namespace {

// UTF-8 of extracted text with ligatures spelled out, to compare with titles as typed.
std::string utf8(const std::u16string& text) {
  // Indexed by distance from U+FB00: U+FB01 is entry 1, "fi". The last two code points both spell
  // "st".
  static const char* kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
  std::string out;
  for (char16_t c : text) {
    if (c >= 0xFB00 && c <= 0xFB06) {
      out += kLigatures[c - 0xFB00];
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two bytes: U+00E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes: U+2019 becomes E2 80 99.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Runs of white space become one space, so headings compare with their extracted text.
std::string collapseSpaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    bool space = c == ' ' || c == '\n';
    // Skips leading space and any space after one already written, so " 2.1 \n Major " becomes
    // "2.1 Major" once the trailing space is removed below.
    if (space && (out.empty() || out.back() == ' ')) continue;
    out += space ? ' ' : c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The text whose boxes have their centres inside `area`.
std::string textInside(const PdfPageText& text, const Rect& area) {
  // Relies on text.boxes running parallel to text.text, one box for each UTF-16 unit. Testing
  // centres keeps glyphs that poke slightly over the edge of the area and leaves out those of
  // neighbouring lines.
  std::u16string inside;
  for (size_t i = 0; i < text.text.size(); ++i) {
    if (area.contains(text.boxes[i].center())) inside += text.text[i];
  }
  return collapseSpaces(utf8(inside));
}

// ASCII letters only; callers accept characters above 0x7F separately.
bool isLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Opens the handbook once and shares the document and its outline among the tests, which only read
// them.
class HandbookTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PdfEngine::initialize();
    doc_ = PdfEngine::open(testing::handbookPath());
    outline_ = doc_->outline();
  }
  static void TearDownTestSuite() { doc_.reset(); }

  // Every outline entry by title.
  static std::map<std::string, PdfOutlineNode> entriesByTitle() {
    std::map<std::string, PdfOutlineNode> entries;
    // A std::function, because a lambda cannot call itself by name. Parents are stored before
    // their children, and of two entries with the same title the later one stays.
    std::function<void(const std::vector<PdfOutlineNode>&)> walk = [&](const auto& nodes) {
      for (const auto& node : nodes) {
        entries[collapseSpaces(node.title)] = node;
        walk(node.children);
      }
    };
    walk(outline_);
    return entries;
  }

  static std::shared_ptr<PdfDocument> doc_;
  static std::vector<PdfOutlineNode> outline_;
};

std::shared_ptr<PdfDocument> HandbookTest::doc_;
std::vector<PdfOutlineNode> HandbookTest::outline_;

TEST_F(HandbookTest, OutlineHasThreeLevels) {
  ASSERT_GE(outline_.size(), 3u);
  // Goes up once for each section that has children, so a chapter with two such sections adds two.
  int chaptersWithGrandchildren = 0;
  for (const auto& chapter : outline_) {
    for (const auto& section : chapter.children) {
      if (!section.children.empty()) ++chaptersWithGrandchildren;
      // Nothing may lie below the third level.
      for (const auto& sub : section.children) EXPECT_TRUE(sub.children.empty()) << sub.title;
    }
  }
  EXPECT_GT(chaptersWithGrandchildren, 0);
}

TEST_F(HandbookTest, OutlineEntriesLeadToTheirHeadings) {
  for (const auto& [title, entry] : entriesByTitle()) {
    ASSERT_TRUE(entry.destination.has_value()) << title;
    const PdfDestination& dest = *entry.destination;
    ASSERT_GE(dest.pageNumber, 1) << title;
    ASSERT_LE(dest.pageNumber, doc_->pageCount()) << title;
    EXPECT_EQ(dest.command, PdfDestinationCommand::xyz) << title;

    // The heading is on that page, just below the destination's top (user space, y upwards).
    PdfPageText text = doc_->pageText(dest.pageNumber - 1);
    // Destinations count pages from one and pageText from zero, hence the subtraction above. Title
    // and page text get the same space treatment, so a heading broken over two lines still
    // matches.
    std::string pageText = collapseSpaces(utf8(text.text));
    size_t at = pageText.find(title);
    // A fatal check with the page number, so a wrong page is reported before the position is
    // examined.
    ASSERT_NE(at, std::string::npos) << title << " not on page " << dest.pageNumber;
    ASSERT_TRUE(dest.param(2).has_value()) << title;
    double height = doc_->pageSize(dest.pageNumber - 1).height;
    // The destination measures up from the bottom edge, the text boxes down from the top: on a
    // page 842 high, a top of 700 lies at 142.
    double headingTop = height - *dest.param(2);  // page space
    // A strip 30 units high over the page width: enough for the heading, while a match elsewhere
    // on the page does not count.
    Rect band{0, headingTop, doc_->pageSize(0).width, 30};
    EXPECT_THAT(textInside(text, band), ::testing::HasSubstr(title)) << "at " << headingTop;
    EXPECT_FALSE(dest.param(3).has_value()) << title << ": the reader's zoom is kept";
  }
}

TEST_F(HandbookTest, ContentsLinksAgreeWithTheOutline) {
  auto entries = entriesByTitle();
  // The first outline entry is the contents page itself; its number is turned into an index from
  // zero.
  const int contentsPage = outline_.front().destination->pageNumber - 1;
  PdfPageText text = doc_->pageText(contentsPage);
  auto links = doc_->links(contentsPage);
  // With 8 top-level entries this asks for at least 8 links.
  ASSERT_GT(links.size(), outline_.size() - 1);
  for (const PdfLink& link : links) {
    // A contents line reads like the outline title it links to ("2.1 Major Scales").
    std::string line = textInside(text, Rect{0, link.rect.y, 1000, link.rect.height});
    // Must come before entries[line], which would add an empty entry for an unknown title and hide
    // the real mismatch.
    ASSERT_TRUE(entries.count(line)) << line;
    EXPECT_EQ(link.destination, entries[line].destination) << line;
    EXPECT_FALSE(link.uri.has_value());
  }
}

TEST_F(HandbookTest, NamedDestinationsResolveLikeTheOutline) {
  EXPECT_EQ(doc_->namedDestination("contents"), outline_.front().destination);
  EXPECT_EQ(doc_->namedDestination("further-reading"), outline_.back().destination);
  // An unknown name gives no destination and does not throw.
  EXPECT_EQ(doc_->namedDestination("no-such-place"), std::nullopt);
}

TEST_F(HandbookTest, ExternalLinksCarryTheirAddresses) {
  std::set<std::string> schemes;
  int internal = 0;
  for (int page = 0; page < doc_->pageCount(); ++page) {
    for (const PdfLink& link : doc_->links(page)) {
      EXPECT_FALSE(link.rect.isEmpty());
      // Overlap is enough; a link rectangle may reach over the page edge.
      EXPECT_TRUE(Rect({0, 0, doc_->pageSize(page).width, doc_->pageSize(page).height})
                      .overlaps(link.rect));
      if (link.uri) {
        // A link leads either to an address or to a place in the document, never to both.
        EXPECT_FALSE(link.destination.has_value());
        // Keeps what stands before the first colon, so "mailto:someone" counts as "mailto".
        schemes.insert(link.uri->substr(0, link.uri->find(':')));
      } else {
        ASSERT_TRUE(link.destination.has_value());
        ++internal;
      }
    }
  }
  EXPECT_EQ(schemes, (std::set<std::string>{"ftp", "https", "mailto"}));
  EXPECT_GT(internal, 10);
}

TEST_F(HandbookTest, TitlePageHasNoLinks) {
  EXPECT_TRUE(doc_->links(0).empty());
}

TEST_F(HandbookTest, BadPageIndicesAreRejected) {
  // One index before the first page and, below, one past the last: pages count from zero here.
  EXPECT_THROW(doc_->links(-1), std::out_of_range);
  EXPECT_THROW(doc_->pageText(doc_->pageCount()), std::out_of_range);
}

TEST_F(HandbookTest, TextJoinsHyphenatedWordsAndKeepsLigatures) {
  int joins = 0;
  std::set<char16_t> ligatures;
  for (int page = 0; page < doc_->pageCount(); ++page) {
    PdfPageText text = doc_->pageText(page);
    // The loop reads boxes with text indices, so a difference in length has to stop the test.
    ASSERT_EQ(text.boxes.size(), text.text.size());
    for (size_t i = 0; i < text.text.size(); ++i) {
      char16_t c = text.text[i];
      if (c >= 0xFB00 && c <= 0xFB06) ligatures.insert(c);
      // The mark stands in the text at the point where a word was broken over two lines.
      if (c != kPdfHyphenJoin) continue;
      ++joins;
      // Guards the reads of i - 1 and i + 1 below: a mark is never the first or last character.
      ASSERT_GT(i, 0u);
      ASSERT_LT(i + 1, text.text.size());
      // Letters on both sides; the second part starts on the next line, left of the mark.
      EXPECT_TRUE(isLetter(text.text[i - 1]) || text.text[i - 1] > 0x7F);
      EXPECT_TRUE(isLetter(text.text[i + 1]) || text.text[i + 1] > 0x7F);
      EXPECT_GE(text.boxes[i].left(), text.boxes[i - 1].left());
      // Page space grows downwards, so the next line has the larger top; one unit of overlap
      // between the line boxes is tolerated.
      EXPECT_GT(text.boxes[i + 1].top(), text.boxes[i].bottom() - 1);
      EXPECT_LT(text.boxes[i + 1].left(), text.boxes[i].left());
    }
  }
  EXPECT_GT(joins, 0);
  EXPECT_TRUE(ligatures.count(u'\uFB01'));  // fi
  EXPECT_TRUE(ligatures.count(u'\uFB02'));  // fl
}

TEST_F(HandbookTest, TextSourceCountsPagesFromOne) {
  // Page 1 of the source is index 0 of the document, so page 0 is out of range here.
  PdfDocumentTextSource source(doc_);
  EXPECT_EQ(source.pageCount(), doc_->pageCount());
  EXPECT_EQ(source.pageSize(1), doc_->pageSize(0));
  EXPECT_EQ(source.pageText(2).text, doc_->pageText(1).text);
  EXPECT_THROW(source.pageSize(0), std::out_of_range);
}

TEST_F(HandbookTest, AsynchronousReadsMatchTheBlockingOnes) {
  const int page = doc_->pageCount() - 1;
  testing::Waiter<PdfResult<std::vector<PdfLink>>> links;
  testing::Waiter<PdfResult<std::vector<PdfOutlineNode>>> outline;
  testing::Waiter<PdfResult<PdfPageText>> text;
  testing::Waiter<PdfResult<PdfPageText>> badText;
  doc_->loadLinks(page, PdfPriority::visible, links.callback());
  doc_->loadOutline(outline.callback());
  doc_->loadPageText(page, PdfPriority::prefetch, text.callback());
  // The same bad index makes the blocking call throw; here the failure has to arrive through the
  // callback, with a message.
  doc_->loadPageText(-1, PdfPriority::prefetch, badText.callback());

  auto linksResult = links.get();
  ASSERT_TRUE(linksResult.ok());
  // The blocking call for the same page serves as the expected value.
  EXPECT_EQ(linksResult.value, doc_->links(page));
  auto outlineResult = outline.get();
  ASSERT_TRUE(outlineResult.ok());
  EXPECT_EQ(outlineResult.value, outline_);
  auto textResult = text.get();
  ASSERT_TRUE(textResult.ok());
  EXPECT_EQ(textResult.value.text, doc_->pageText(page).text);
  auto badResult = badText.get();
  EXPECT_EQ(badResult.status, PdfJobStatus::failed);
  EXPECT_FALSE(badResult.error.empty());
}

}  // namespace
}  // namespace vv
