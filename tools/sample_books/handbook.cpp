/*
 * Builds the handbook from one table of chapters, read twice in the same order: first for the
 * contents page, then for the body. BookWriter receives headings, paragraphs, links and figures in
 * page order, while one seeded Prose supplies the body text. Numbers and link destinations derive
 * from positions in the table, so contents entries, cross-references and headings agree as long as
 * they use the same indices. The random draws are shared by the whole book, so an added or removed
 * draw changes the text and paragraph counts that come after it.
 */
#include <string>
#include <vector>

#include "tools/sample_books/book_writer.h"
#include "tools/sample_books/books.h"
#include "tools/sample_books/prose.h"
#include "tools/sample_books/staff_diagram.h"

namespace vv::samples {
namespace {

// A section's subsections are bare titles: their text is drawn from the vocabulary of the
// enclosing chapter, so they need no topic of their own.
struct Section {
  std::string title;
  std::vector<std::string> subsections;
};

// The terms in `topic` carry '~' marks because they end up inside paragraphs; the titles are
// written without them, since they go to headings, link text and captions.
struct Chapter {
  std::string title;
  Topic topic;
  std::vector<Section> sections;
};

// Scales and figures drawn on the staff (steps from the bottom line).
const std::vector<std::vector<StaffNote>> kFigures = {
    {{-2}, {-1}, {0}, {1}, {2}, {3}, {4}, {5}},                       // C major
    {{3}, {4}, {5}, {6}, {7}, {8, 1}, {9, 1}, {10}},                  // A melodic minor
    {{-2}, {0}, {2}, {4}, {6}, {8}},                                  // stacked thirds
    {{-2}, {2}, {-1, -1}, {3}, {0}, {4, 1}, {1}, {5}},                // intervals
    {{-2}, {-1}, {0}, {2}, {3}, {5}, {6}},                            // pentatonic and more
    {{0, -1}, {2}, {4, 1}, {1}, {3, -1}, {5}, {7, 1}, {6}, {8, -1}},  // a row fragment
};

// The order of entries is the numbering: the second chapter here becomes "2  Scales" and its first
// section "2.1  Major Scales". Inserting or moving an entry renumbers what follows, along with the
// destinations and links built from the indices. The list after a chapter's title holds its terms;
// at least two must differ, because Prose redraws until it has two distinct ones.
std::vector<Chapter> chapters() {
  return {
      {"Pitch and Notation",
       {{"staff", "clef", "ledg~er line", "note name", "oc~tave", "ac~ci~den~tal",
         "en~har~mon~ic spell~ing"}},
       {{"The Staff and Clefs", {"Lines and Spaces", "Treble and Bass Clefs", "Ledger Lines"}},
        {"Note Names and Octaves", {"Letter Names", "Octave Numbers"}},
        {"Accidentals", {"Sharps and Flats", "Naturals and Double Accidentals"}},
        {"Enharmonic Equivalents", {"Spelling Matters", "Reading Fluently"}}}},
      {"Scales",
       {{"major scale", "natural minor scale", "har~mon~ic minor scale", "melodic minor scale",
         "pen~ta~ton~ic scale", "chro~mat~ic scale", "whole-tone scale", "scale degree"}},
       {{"Major Scales", {"Whole and Half Steps", "Scale Degrees", "Fingering Patterns"}},
        {"The Minor Scales", {"Natural Minor", "Harmonic Minor", "Melodic Minor"}},
        {"Pentatonic Scales", {"Major Pentatonic", "Minor Pentatonic"}},
        {"Chromatic and Whole-Tone Scales", {"The Chromatic Scale", "The Whole-Tone Scale"}}}},
      {"Intervals",
       {{"in~ter~val", "per~fect fifth", "major third", "minor sixth", "tri~tone", "uni~son",
         "com~pound in~ter~val", "in~ver~sion"}},
       {{"Counting Intervals", {"Generic Size", "Semitone Counts"}},
        {"Quality of Intervals",
         {"Perfect Intervals", "Major and Minor", "Augmented and Diminished"}},
        {"Inversion of Intervals", {"The Rule of Nine", "Complements"}},
        {"Consonance and Dissonance", {"Stable Sonorities", "Tension and Release"}}}},
      {"Triads and Chords",
       {{"triad", "sev~enth chord", "dom~i~nant sev~enth", "root po~si~tion", "first in~ver~sion",
         "figured bass", "sus~pend~ed chord"}},
       {{"Building Triads", {"Stacking Thirds", "Four Qualities"}},
        {"Seventh Chords", {"The Dominant Seventh", "Half-Diminished and Fully Diminished"}},
        {"Inversions", {"First Inversion", "Second Inversion", "Bass Lines"}},
        {"Figured Bass", {"Reading Figures", "Realising a Figured Bass"}}}},
      {"Cycles",
       {{"circle of fifths", "key sig~na~ture", "rel~a~tive minor", "cycle of thirds",
         "in~ter~val cycle", "mod~u~la~tion"}},
       {{"The Circle of Fifths", {"Sharps Clockwise", "Flats Counterclockwise"}},
        {"Key Signatures", {"Order of Sharps", "Order of Flats", "Relative Keys"}},
        {"Cycles of Thirds", {"Major-Third Cycles", "Minor-Third Cycles"}},
        {"Interval Cycles", {"Closing the Cycle", "Cycles in Twentieth-Century Music"}}}},
      {"Modes",
       {{"Dorian mode", "Phryg~i~an mode", "Lydian mode", "Mixo~lyd~i~an mode", "Aeolian mode",
         "modal mixture", "final"}},
       {{"The Church Modes", {"Finals and Ranges", "Characteristic Degrees"}},
        {"Modal Mixture", {"Borrowed Chords", "The Flat Sixth"}},
        {"Modes of Melodic Minor", {"Lydian Dominant", "The Altered Scale"}}}},
      {"Harmony in Motion",
       {{"ca~dence", "authentic ca~dence", "half ca~dence", "de~cep~tive ca~dence", "pivot chord",
         "voice lead~ing", "sus~pen~sion"}},
       {{"Cadences", {"Authentic and Plagal", "Half and Deceptive"}},
        {"Functional Harmony", {"Tonic, Dominant, Predominant", "Secondary Dominants"}},
        {"Modulation", {"Pivot Chords", "Direct Modulation"}},
        {"Voice Leading", {"Common Tones", "Parallel Motion"}}}},
      {"Rhythm and Metre",
       {{"beat", "metre", "time sig~na~ture", "syn~co~pa~tion", "poly~rhythm", "hemi~ola",
         "up~beat"}},
       {{"Beats and Metre", {"Simple and Compound Metre", "Time Signatures"}},
        {"Syncopation", {"Off-Beat Accents", "Ties Across the Bar"}},
        {"Polyrhythm", {"Three Against Two", "Hemiola"}}}},
      {"Series and Rows",
       {{"tone row", "pitch class", "ret~ro~grade", "in~ver~sion", "row matrix", "trans~po~si~tion",
         "se~ri~al~ism"}},
       {{"Twelve-Tone Rows", {"Building a Row", "Pitch Classes"}},
        {"Transformations of a Row", {"Retrograde and Inversion", "Transposition"}},
        {"The Row Matrix", {"Filling the Matrix", "Reading the Matrix"}},
        {"Series Beyond Pitch", {"Serial Rhythm", "Serial Dynamics"}}}},
  };
}

// Takes zero-based indices and gives a one-based name: (0, 1) becomes "section-1-2". Headings and
// links both build the name here, so the two ends of a link stay in step.
std::string sectionDest(size_t chapter, size_t section) {
  return "section-" + std::to_string(chapter + 1) + "-" + std::to_string(section + 1);
}

// Starts no page itself, as a new BookWriter is already on page one. The leading space only moves
// the cursor down.
void writeTitlePage(BookWriter& book, const std::string& version) {
  book.space(180);
  book.display("The Orvalis Handbook", 30, 12);
  book.display("A practical guide to music theory", 15, 40);
  book.display("Scales, intervals, cycles and series", 12, 200);
  book.display("Edition " + version, 10, 0);
}

// Written before the chapters, so its links point forward to destinations that later headings
// define; the names must match character for character. Its own heading defines "contents", which
// the last page links back to.
void writeContents(BookWriter& book, const std::vector<Chapter>& all) {
  book.startPage();
  book.heading(1, "Contents", "contents", BookWriter::kOutlineRoot);
  for (size_t c = 0; c < all.size(); ++c) {
    book.linkLine(std::to_string(c + 1), all[c].title,
                  "dest='chapter-" + std::to_string(c + 1) + "'");
    for (size_t s = 0; s < all[c].sections.size(); ++s) {
      // The six spaces in the lead are what indents a section under its chapter. With c = 1 and s
      // = 0 this gives "2.1", the title "Major Scales" and the destination "section-2-1".
      book.linkLine("      " + std::to_string(c + 1) + "." + std::to_string(s + 1),
                    all[c].sections[s].title, "dest='" + sectionDest(c, s) + "'");
    }
  }
  // Further Reading is not in the table, so its number is worked out as one past the last chapter:
  // 10 for nine chapters. writeHandbook passes the same sum to writeFurtherReading, and the two
  // must stay equal.
  book.linkLine(std::to_string(all.size() + 1), "Further Reading", "dest='further-reading'");
}

void writeFurtherReading(BookWriter& book, Prose& prose, int number) {
  book.startPage();
  book.heading(1, std::to_string(number) + "  Further Reading", "further-reading",
               BookWriter::kOutlineRoot);
  // An empty topic makes Prose use its fallback terms, since this chapter has no vocabulary of its
  // own.
  book.paragraph(prose.paragraph(Topic{}, 4));
  // The links from here on cover web, FTP and mail targets through 'uri', and the final one an
  // internal jump through 'dest'.
  book.linkLine("Course web site:", "https://course.velvarine.example/theory",
                "uri='https://course.velvarine.example/theory'");
  book.linkLine("Community forum:", "https://community.velvarine.example/",
                "uri='https://community.velvarine.example/'");
  book.linkLine("Questions about this book:", "support@velvarine.example",
                "uri='mailto:support@velvarine.example'");
  book.linkLine("Score archive (legacy mirror):", "ftp://archive.velvarine.example/scores/",
                "uri='ftp://archive.velvarine.example/scores/'");
  book.linkLine("Back to the", "Contents", "dest='contents'");
}

}  // namespace

// The calls follow the page order, since BookWriter appends at its cursor. An exception thrown
// before finish() passes straight to the caller, which must then not treat the file at `path` as
// complete.
void writeHandbook(const std::string& path, const std::string& version) {
  BookWriter book(path, pages::kA4, "The Orvalis Handbook");
  // The fixed seed makes repeated runs produce the same prose, whatever the version string.
  Prose prose(20260101u);
  const auto all = chapters();

  writeTitlePage(book, version);
  writeContents(book, all);

  // Counts figures across the whole book and also picks the staff to draw, starting over after the
  // six rows of kFigures.
  int figure = 0;
  for (size_t c = 0; c < all.size(); ++c) {
    const Chapter& chapter = all[c];
    book.startPage();
    std::string chapterNumber = std::to_string(c + 1);
    // The returned id is the outline parent of this chapter's sections, and a section's id in turn
    // that of its subsections, which gives the three levels. A heading therefore has to be written
    // before the ones below it.
    int chapterOutline = book.heading(1, chapterNumber + "  " + chapter.title,
                                      "chapter-" + chapterNumber, BookWriter::kOutlineRoot);
    book.paragraph(prose.paragraph(chapter.topic, 5));

    for (size_t s = 0; s < chapter.sections.size(); ++s) {
      const Section& section = chapter.sections[s];
      std::string sectionNumber = chapterNumber + "." + std::to_string(s + 1);
      int sectionOutline =
          book.heading(2, sectionNumber + "  " + section.title, sectionDest(c, s), chapterOutline);
      book.paragraph(prose.paragraph(chapter.topic, 4));

      for (size_t u = 0; u < section.subsections.size(); ++u) {
        std::string number = sectionNumber + "." + std::to_string(u + 1);
        // These destinations keep the dots, as in "subsection-1.2.1", where sectionDest uses
        // dashes.
        book.heading(3, number + "  " + section.subsections[u], "subsection-" + number,
                     sectionOutline);
        // pick(4) yields 0 to 3, so a subsection has 6 to 9 paragraphs. The count is drawn once,
        // before the loop; drawing it in the loop condition would move the limit at each step and
        // use up extra random numbers.
        int paragraphs = 6 + static_cast<int>(prose.pick(4));
        for (int p = 0; p < paragraphs; ++p) {
          // Gives 4 to 6 sentences. The length is drawn before paragraph() makes its own draws, as
          // arguments are evaluated before the call.
          book.paragraph(prose.paragraph(chapter.topic, 4 + static_cast<int>(prose.pick(3))));
        }
        // Staggers the figures: section 1 has one at its first subsection, section 2 at its third
        // if there is one, section 3 at its second, and section 4 at its first again.
        if ((s + u) % 3 == 0) {
          const auto& notes = kFigures[figure % kFigures.size()];
          // The captured reference outlasts this block, since it refers to an element of the
          // namespace-level kFigures and not to a local copy.
          book.figure(kStaffHeight, [&notes](const auto& cr, double x, double y, double width) {
            drawStaff(cr, x, y, width, notes);
          });
          // Raised between drawing and caption, so the row index counts from 0 while the captions
          // count from 1.
          ++figure;
          book.caption("Figure " + chapterNumber + "." + std::to_string(figure) + ": " +
                       section.subsections[u] + " on the staff");
        }
      }
      // A cross-reference to the next section, or to the next chapter after the last one.
      if (s + 1 < chapter.sections.size()) {
        // `s` is zero-based, so the next section has index s + 1 but number s + 2: after section
        // 1.1 the text says "Section 1.2" and the link goes to sectionDest(0, 1), "section-1-2".
        book.linkLine("See also",
                      "Section " + chapterNumber + "." + std::to_string(s + 2) + ", " +
                          chapter.sections[s + 1].title,
                      "dest='" + sectionDest(c, s + 1) + "'");
      } else if (c + 1 < all.size()) {
        // Reached after a chapter's last section. The last section of the last chapter meets
        // neither condition and gets no link.
        book.linkLine("Continue with", "Chapter " + std::to_string(c + 2) + ", " + all[c + 1].title,
                      "dest='chapter-" + std::to_string(c + 2) + "'");
      }
    }
  }
  writeFurtherReading(book, prose, static_cast<int>(all.size()) + 1);
  book.finish();
}

}  // namespace vv::samples
