/*
 * Turns a query into a regular expression that tolerates the odd characters of extracted page
 * text, and cleans such text for display. The query is normalised, split into code points and
 * translated into one pattern piece for each code point or ligature letter pair; the pieces are
 * then joined with an optional line-end marker between them. The hyphen and ligature classes are
 * built once, on first use, from the constant tables at the top, which the display clean-up reads
 * as well.
 */
#include "app/controllers/search/pdf_search_pattern.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "app/controllers/search/regex_text.h"

namespace vv {
namespace {

struct Ligature {
  char32_t code;
  std::u16string_view text;
};

// Control codes that the text extraction yields for the fi ligature of some fonts.
constexpr std::array<Ligature, 2> kFontLigatureCodes{{{0x12, u"fi"}, {0x1A, u"fi"}}};
constexpr std::array<Ligature, 2> kUnicodeLigatures{{{0xFB01, u"fi"}, {0xFB02, u"fl"}}};

constexpr char32_t kHyphen = 0x2010;
constexpr char32_t kNonBreakingHyphen = 0x2011;
constexpr char32_t kLineEndMarker = 0x0002;
constexpr char32_t kLineEndMarkerAlt = 0xFFFE;

const std::u16string& anyHyphen() {
  static const std::u16string piece =
      regexCharClass({u'-', kHyphen, kNonBreakingHyphen, kLineEndMarker, kLineEndMarkerAlt});
  return piece;
}

const std::u16string& optionalLineEndHyphen() {
  static const std::u16string piece = regexCharClass({kLineEndMarker, kLineEndMarkerAlt}) + u"?";
  return piece;
}

// Each ligature text mapped to the class of every single character that stands for it: the
// distinct texts of the font codes and then of the Unicode ligatures, each collecting the matching
// font codes first.
const std::map<std::u16string, std::u16string, std::less<>>& ligatureClasses() {
  static const auto classes = [] {
    std::vector<std::u16string_view> texts;
    // The tables spell "fi" three times, but it is kept once, so the list ends as "fi", "fl".
    auto addText = [&](std::u16string_view text) {
      for (auto known : texts)
        if (known == text) return;
      texts.push_back(text);
    };
    for (const auto& l : kFontLigatureCodes) addText(l.text);
    for (const auto& l : kUnicodeLigatures) addText(l.text);
    std::map<std::u16string, std::u16string, std::less<>> result;
    for (auto text : texts) {
      // For "fi" this gives [\x{12}\x{1A}[\x{FB01}]]: U+FB01 folds to two letters, so
      // escapeRegexChar puts it in a nested set.
      std::u16string members = u"[";
      for (const auto& l : kFontLigatureCodes)
        if (l.text == text) members += escapeRegexChar(l.code);
      for (const auto& l : kUnicodeLigatures)
        if (l.text == text) members += escapeRegexChar(l.code);
      result.emplace(std::u16string(text), members + u"]");
    }
    return result;
  }();
  return classes;
}

std::u16string lowerCase(std::u16string_view text) {
  icu::UnicodeString s(false, text.data(), static_cast<int32_t>(text.size()));
  s.toLower(icu::Locale::getRoot());
  return std::u16string(s.getBuffer(), s.length());
}

// Hyphen variants become "-" and the Unicode ligatures their letters.
std::u16string normaliseQuery(std::u16string_view query) {
  std::u16string out;
  forEachCodePoint(query, [&](char32_t c, size_t, size_t) {
    if (c == kHyphen || c == kNonBreakingHyphen) {
      out += u'-';
      return;
    }
    // Spelling out a ligature in the query lets the pair scan of pdfSearchPattern treat it like
    // typed letters, so it matches plain text too.
    for (const auto& l : kUnicodeLigatures) {
      if (l.code == c) {
        out += l.text;
        return;
      }
    }
    appendCodePoint(out, c);
  });
  return out;
}

}  // namespace

TextSearchPattern pdfSearchPattern(std::u16string_view query) {
  const std::u16string normalised = normaliseQuery(query);
  std::vector<std::u16string> units;
  std::vector<char32_t> codePoints;
  forEachCodePoint(normalised, [&](char32_t c, size_t start, size_t end) {
    units.emplace_back(normalised.substr(start, end - start));
    codePoints.push_back(c);
  });

  std::vector<std::u16string> pieces;
  // Tries a ligature pair first, then a single character. In "ffi" the pair "ff" has no class, so
  // the first f stands alone and "fi" becomes one group.
  for (size_t j = 0; j < units.size();) {
    if (j + 1 < units.size()) {
      const auto& classes = ligatureClasses();
      auto found = classes.find(lowerCase(units[j] + units[j + 1]));
      if (found != classes.end()) {
        // The letters keep their typed case; matching ignores case anyway.
        pieces.push_back(u"(?:" + escapeRegexChar(codePoints[j]) + optionalLineEndHyphen() +
                         escapeRegexChar(codePoints[j + 1]) + u"|" + found->second + u")");
        j += 2;
        continue;
      }
    }
    pieces.push_back(codePoints[j] == u'-' ? anyHyphen() : escapeRegexChar(codePoints[j]));
    j += 1;
  }

  std::u16string source;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The gap inside a ligature pair is already covered by its group, so only the gaps between
    // pieces are filled here.
    if (i > 0) source += optionalLineEndHyphen();
    source += pieces[i];
  }
  return TextSearchPattern::regex(std::move(source), true);
}

// Dropped markers shorten the text and spelled-out codes lengthen it, so offsets into `text` do
// not hold for the result; cut the text before calling this.
std::u16string pdfDisplayText(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  forEachCodePoint(text, [&](char32_t c, size_t start, size_t end) {
    if (c == kLineEndMarker || c == kLineEndMarkerAlt) return;
    for (const auto& l : kFontLigatureCodes) {
      if (l.code == c) {
        out += l.text;
        return;
      }
    }
    out += text.substr(start, end - start);
  });
  return out;
}

}  // namespace vv
