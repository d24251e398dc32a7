/*
 * Turns sentence templates into filler text. paragraph() and instructions() pick a template at
 * random for each sentence and hand it to fill(), which draws two terms and replaces the slots in
 * braces. The randomness comes from pick() on one generator, so the text depends on the seed and
 * on the exact sequence of calls, and changing the length of a list changes what later picks
 * select. The '~' marks pass through untouched for the line breaker to use or remove.
 */
#include "tools/sample_books/prose.h"

#include <array>
#include <cctype>

namespace vv::samples {
namespace {

// A comma separates sentences, while adjacent literals without one join into a single sentence,
// which is why the first part ends in a space inside the quotes. Only {term} and {other} appear
// here, as paragraph() passes an empty subject.
const std::vector<std::string> kTheorySentences = {
    "The {term} is first defined by its relation to the ton~ic, and only then by the notes that "
    "sur~round it.",
    "A fluent reader rec~og~nis~es the {term} at a glance, much as a flautist reads a fa~mil~iar "
    "fin~ger~ing without think~ing about it.",
    "When the {term} meets the {other}, the ear expects a res~o~lu~tion, and the com~pos~er "
    "decides whether to fulfil or to de~fer that ex~pec~ta~tion.",
    "Play the ex~am~ple slowly on a piano or a flute, and listen for the mo~ment where the "
    "{term} changes the col~our of the har~mo~ny.",
    "In the fifth bar the {term} appears again, now a fifth higher, which gives the phrase its "
    "sense of pro~gres~sion.",
    "Many text~books treat the {term} as a fixed rule; it is more useful to think of it as a "
    "habit of lis~ten~ing that re~flects cen~tu~ries of practice.",
    "The {other} and the {term} are closely related: each can be derived from the other by a "
    "simple trans~po~si~tion.",
    "Write out the {term} in every key with up to three flats or sharps before moving on to the "
    "next sec~tion.",
    "Notice how the {term} flows from one voice to the next; the in~ter~val be~tween the voices "
    "matters more than the notes them~selves.",
    "The final chord con~firms the key, but it is the {term} just before it that makes the "
    "ca~dence con~vinc~ing.",
    "Com~posers of every period have found new uses for the {term}, from the sim~plest folk "
    "melody to the most chro~mat~ic fan~ta~sia.",
    "A useful ex~er~cise is to sing the {term} while playing the {other}, so that the ear learns "
    "to hear both lines at once.",
    "The symbol for the {term} in figured bass is brief, yet it defines the whole sonority above "
    "the bass note.",
    "If the {term} sounds un~fin~ished, try ending on the ton~ic in~stead of the dom~i~nant and "
    "compare the effect.",
    "The flat sixth degree colours the {term} with a darker shade, which is why it is so often "
    "heard in the minor mode.",
    "Each {term} can be analysed in three ways: by its in~ter~vals, by its func~tion in the key, "
    "and by its place in the phrase.",
    "The {other} offers a flexible frame~work, and the {term} fills it with motion and "
    "di~rec~tion.",
    "Listen to a record~ing of a string quartet and identify where the {term} first appears; "
    "mark the bar in the score.",
    "The con~cept of the {term} did not arise all at once; it grew out of the prac~tice of "
    "im~pro~vi~sa~tion over a figured bass.",
    "An en~har~mon~ic spell~ing of the {term} may look strange on the page, but it often "
    "clar~i~fies the voice lead~ing.",
    "Counting semitones is the most re~li~able way to identify the {term}, es~pe~cial~ly when "
    "ac~ci~den~tals are in~volved.",
    "The {term} in~flu~ences the rhythm of the har~mo~ny as much as its colour, since it "
    "de~ter~mines where the strong beats fall.",
    "Before the first re~hears~al, the con~duc~tor marks every {term} so that the players can "
    "shape the phrase together.",
    "A sig~nif~i~cant dif~fer~ence between the {term} and the {other} lies in the leading tone, "
    "which pulls upward towards the ton~ic.",
    "The rules of coun~ter~point forbid parallel fifths and octaves, yet the {term} is allowed "
    "to move freely within them.",
};

// These use {subject} or no slot at all, as instructions() gives fill() an empty topic; a {term}
// here would be filled from the musical fallback list.
const std::vector<std::string> kManualSentences = {
    "To work with {subject}, open the main menu and choose Resources, then select the book you "
    "want to read.",
    "The {subject} settings are saved at once; there is no need to confirm them before leaving "
    "the page.",
    "If {subject} does not respond, check that the book has finished down~load~ing; the status "
    "page shows the progress.",
    "Keyboard short~cuts make {subject} faster: press the key com~bi~na~tion shown in the "
    "tooltip of each button.",
    "The first time you use {subject}, the ap~pli~ca~tion shows a short hint that explains the "
    "avail~able options.",
    "You can reset {subject} to its default con~fig~u~ra~tion from the settings page; an undo "
    "offer appears for a few seconds.",
    "The magnifying glass follows the pointer and enlarges the page under it, which helps with "
    "small figures and foot~notes.",
    "Search results for {subject} are listed with a short context, so you can decide which "
    "match to open first.",
    "When the window is narrow, the navigation popover flips to the other side so that it "
    "always stays visible.",
    "Files that cannot be opened are reported with a banner; the details are written to the "
    "log file for the support team.",
    "The table of contents lists the chapters of the book; select an entry to jump to it with~out "
    "changing the zoom.",
    "Thumbnails give a quick overview of the pages; in the double-page layout they are grouped "
    "as spreads.",
};

// Used for a topic without terms. It must not be empty, or pick() would take a remainder by zero.
const std::vector<std::string> kFallbackTerms = {"mel~o~dy", "har~mo~ny", "phrase", "cadence"};

}  // namespace

// Draws both terms up front, even for a template without those slots, so a sentence uses at least
// two random numbers here besides the one that chose it. A slot that appears twice in a template
// gets the same word both times.
std::string Prose::fill(const std::string& pattern, const Topic& topic,
                        const std::string& subject) {
  const auto& terms = topic.terms.empty() ? kFallbackTerms : topic.terms;
  std::string term = terms[pick(terms.size())];
  std::string other = terms[pick(terms.size())];
  // With a single term a redraw could never differ, so `other` then equals `term`. With more, the
  // list needs two distinct texts for the loop to end, because it compares the words and not their
  // positions.
  if (terms.size() > 1) {
    while (other == term) other = terms[pick(terms.size())];
  }
  std::string out;
  // One pass from left to right, with `i` moved on by the slot's length in the pattern (6, 7 or
  // 9). Inserted text goes to `out` and is not scanned again, so braces inside a term or subject
  // stay as they are. Near the end compare() sees only the characters left, which then simply do
  // not match.
  for (size_t i = 0; i < pattern.size();) {
    if (pattern.compare(i, 6, "{term}") == 0) {
      out += term;
      i += 6;
    } else if (pattern.compare(i, 7, "{other}") == 0) {
      out += other;
      i += 7;
    } else if (pattern.compare(i, 9, "{subject}") == 0) {
      out += subject;
      i += 9;
    } else {
      // A misspelt slot ends up here too and is copied as plain text, with no error.
      out += pattern[i++];
    }
  }
  return out;
}

// Templates are drawn independently, so one may repeat within a paragraph. A count of zero or less
// gives an empty string and leaves the generator untouched.
std::string Prose::paragraph(const Topic& topic, int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i) {
    if (!text.empty()) text += ' ';
    // The template is drawn before fill() draws the terms; another order would give different text
    // for the same seed.
    text += fill(kTheorySentences[pick(kTheorySentences.size())], topic, {});
  }
  return text;
}

std::string Prose::instructions(const std::string& subject, int sentences) {
  std::string text;
  for (int i = 0; i < sentences; ++i) {
    if (!text.empty()) text += ' ';
    text += fill(kManualSentences[pick(kManualSentences.size())], Topic{}, subject);
  }
  // Matters for a template that opens with {subject}, where the caller's text would start the
  // paragraph. The check protects text[0] when no sentence was asked for, and the inner cast is
  // needed because toupper() is undefined for negative char values.
  if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace vv::samples
