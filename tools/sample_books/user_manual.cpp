/*
 * Writes a sample manual as a book: a title page, then one chapter per table entry with generated
 * instructions under numbered sections. The table drives everything: a chapter's position gives
 * its number, its link anchor and its page size, and its subject is handed to the prose generator
 * for each paragraph. Pages are written strictly in order through one BookWriter, which is
 * finished at the end.
 */
#include <string>
#include <vector>

#include "tools/sample_books/book_writer.h"
#include "tools/sample_books/books.h"
#include "tools/sample_books/prose.h"

namespace vv::samples {
namespace {

struct ManualChapter {
  std::string title;
  std::string subject;
  std::vector<std::string> sections;
};

const std::vector<ManualChapter> kChapters = {
    {"Getting Started", "the ap~pli~ca~tion", {"Installing", "The Main Window", "First Steps"}},
    {"Reading a Book", "the PDF viewer", {"Opening a Book", "Scrolling and Paging"}},
    {"Page Layouts", "the page layout", {"Single Column", "Double Pages", "Horizontal Strip"}},
    {"Zoom and Fit", "the zoom controls", {"Zoom Steps", "Fit Width and Fit Page"}},
    {"The Navigation Popover", "the nav~i~ga~tion popover", {"Table of Content", "Thumbnails"}},
    {"Searching", "the search", {"Typing a Query", "Moving Between Matches"}},
    {"The Magnifying Glass", "the magnifying glass", {"Moving the Lens", "Magnification"}},
    {"Keyboard Shortcuts", "the keyboard short~cuts", {"Recording a Shortcut", "Conflicts"}},
    {"Settings", "the settings", {"Appearance", "Resetting a Group"}},
    {"Support and Logs", "the support form", {"Writing to Support", "Log Files"}},
    {"Updates", "the update check", {"Update Notices", "Skipping a Release"}},
    {"Troubleshooting", "the download service", {"Books That Do Not Load", "Network Problems"}},
};

// Chapters open on pages of these sizes in turn; a chapter's further pages keep its size.
const std::vector<PageSize> kChapterSizes = {pages::kA4, pages::kA4Landscape, pages::kLetter,
                                             pages::kA5, pages::kLegal,       pages::kA5Landscape};

}  // namespace

void writeUserManual(const std::string& path, const std::string& version) {
  BookWriter book(path, pages::kA4, "User's Manual");
  Prose prose(20260202u);

  book.space(160);
  book.display("User's Manual", 28, 16);
  book.display("Velvarine " + version, 14, 0);

  for (size_t c = 0; c < kChapters.size(); ++c) {
    const ManualChapter& chapter = kChapters[c];
    // The sizes repeat when the chapters outnumber them: with six sizes, the seventh chapter (c =
    // 6) is back at the first one, A4.
    book.startPage(kChapterSizes[c % kChapterSizes.size()]);
    std::string number = std::to_string(c + 1);
    // The returned outline entry is kept so that the chapter's sections can be filed beneath it.
    int outline = book.heading(1, number + "  " + chapter.title, "manual-chapter-" + number,
                               BookWriter::kOutlineRoot);
    book.paragraph(prose.instructions(chapter.subject, 4));
    for (size_t s = 0; s < chapter.sections.size(); ++s) {
      // The second section of chapter 6 is headed 6.2 and gets the anchor manual-section-6-2.
      book.heading(2, number + "." + std::to_string(s + 1) + "  " + chapter.sections[s],
                   "manual-section-" + number + "-" + std::to_string(s + 1), outline);
      int paragraphs = 2 + static_cast<int>(prose.pick(3));
      for (int p = 0; p < paragraphs; ++p) {
        book.paragraph(prose.instructions(chapter.subject, 4 + static_cast<int>(prose.pick(3))));
      }
    }
    if (c == 0) {
      // The target is spelled out by number and matches the Searching chapter only while that is
      // sixth in kChapters; moving chapters means changing it too.
      book.linkLine("Read more about", "Searching", "dest='manual-chapter-6'");
      book.linkLine("Product web site:", "https://velvarine.example",
                    "uri='https://velvarine.example'");
    }
  }
  book.finish();
}

}  // namespace vv::samples
