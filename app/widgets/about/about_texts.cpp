/*
 * Turns raw licence and legal texts into plain data that can be laid out without further parsing.
 * A licence text is first tidied, which removes comment markers and then joins wrapped bullets,
 * and can later be cut into paragraphs whose indents come from the leading whitespace that tidying
 * left. Legal texts take a separate path, one block for each non-blank line, with emphasis split
 * into spans. The functions work line by line and keep no state between calls apart from constant
 * regexes.
 */
#include "app/widgets/about/about_texts.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>
#include <regex>

namespace vv {
namespace {

// The result has at least one line, and a final newline gives a last empty one ("a\n" becomes "a"
// and ""), so joinLines restores the text exactly.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  return text;
}

// An empty line counts as blank too. The unsigned char matters: std::isspace is undefined for
// negative values, which bytes above 127 can be.
bool isBlank(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string trimEnd(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

size_t leadingWhitespace(const std::string& line) {
  size_t n = 0;
  while (n < line.size() && std::isspace(static_cast<unsigned char>(line[n]))) ++n;
  return n;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string aboutVersionText(const std::string& version, const std::string& build) {
  std::string text = "Version " + version;
  if (!build.empty()) text += " (build " + build + ")";
  return text;
}

std::string licenseCountText(size_t count) {
  return count == 1 ? "1 license" : std::to_string(count) + " licenses";
}

std::string stripCommentMarkers(const std::string& text) {
  // At most one space after the slashes goes, so deeper indentation survives for the bullet and
  // paragraph steps.
  static const std::regex lineComment(R"(^[ \t]*// ?)");
  static const std::regex loneStar(R"(^[ \t]*\*[ \t]*$)");
  static const std::regex onlyMarkers(R"(^[ \t]*[/*]+[ \t]*$)");
  static const std::regex starPrefix(R"(^[ \t]*\* ?)");
  std::vector<std::string> lines = splitLines(text);
  for (std::string& line : lines) line = std::regex_replace(line, lineComment, "", std::regex_constants::format_first_only);
  // Stars are stripped only if some line is a lone "*"; otherwise a plain text with "* item"
  // bullets would lose its bullet marks.
  const bool blockComment = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return std::regex_match(line, loneStar);
  });
  if (blockComment) {
    for (std::string& line : lines) {
      // Lines made up only of slashes and stars are emptied, not removed, so they still separate
      // paragraphs.
      if (std::regex_match(line, onlyMarkers)) {
        line.clear();
      } else {
        line = std::regex_replace(line, starPrefix, "", std::regex_constants::format_first_only);
      }
    }
  }
  return joinLines(lines);
}

std::string joinBulletLines(const std::string& text) {
  static const std::regex bullet(R"(^ *[*-] +)");
  static const std::regex sentenceEnd(R"((^|[:;.])\s*$)");
  std::vector<std::string> out;
  // Column where the open bullet's text starts, or nothing outside a bullet. For "  * foo" it is
  // 4, so a next line "    bar" is joined to give "  * foo bar".
  std::optional<size_t> continuation;
  for (const std::string& line : splitLines(text)) {
    std::smatch match;
    if (std::regex_search(line, match, bullet)) {
      // A leading dash or star may just be a wrapped sentence's punctuation. It counts as a bullet
      // only inside a bullet, at the start of the text, or after a line that is blank or ends in a
      // colon, semicolon or full stop.
      const bool isBullet = continuation.has_value() || out.empty() ||
                            std::regex_search(out.back(), sentenceEnd);
      if (isBullet) {
        if (!out.empty() && !isBlank(out.back())) out.emplace_back();
        out.push_back(line);
        continuation = static_cast<size_t>(match.length(0));
        continue;
      }
    }
    const size_t indent = leadingWhitespace(line);
    const std::string rest = line.substr(indent);
    // Any other indent, or a blank line, ends the bullet, and the line is kept as it is.
    if (continuation && !rest.empty() && indent == *continuation && !out.empty()) {
      out.back() = trimEnd(out.back()) + " " + trimEnd(rest);
    } else {
      out.push_back(line);
      continuation.reset();
    }
  }
  return joinLines(out);
}

LicenseEntry tidyLicenseEntry(const LicenseEntry& entry) {
  // Markers must go first: joinBulletLines would take the " * " before each line of a block
  // comment for a bullet.
  return {entry.packages, joinBulletLines(stripCommentMarkers(entry.text))};
}

std::vector<LicenseParagraph> licenseParagraphs(const std::string& text) {
  // Blank lines separate paragraphs; a paragraph's lines are joined with spaces. Its first line
  // sets the indent (two spaces a step); a short line set far in is a centred heading.
  constexpr size_t kCentredIndent = 10;
  constexpr size_t kCentredMaxLength = 70;
  constexpr size_t kLineWidth = 78;
  std::vector<LicenseParagraph> paragraphs;
  std::optional<LicenseParagraph> current;
  auto finish = [&] {
    if (current) paragraphs.push_back(*current);
    current.reset();
  };
  for (const std::string& raw : splitLines(text)) {
    const std::string line = trimEnd(raw);
    if (line.empty()) {
      finish();
      continue;
    }
    const size_t indent = leadingWhitespace(line);
    const std::string rest = line.substr(indent);
    // Set in the middle of a line of about 78 columns.
    const long rightSpace = static_cast<long>(kLineWidth) - static_cast<long>(indent + rest.size());
    // Left and right margins may differ by at most 8. An indent of 30 with 18 characters leaves 30
    // on the right and is a heading; an indent of 20 with 50 characters leaves 8, a difference of
    // 12, and is not. The margin is signed because a line can be longer than 78.
    const bool heading = indent >= kCentredIndent && rest.size() <= kCentredMaxLength &&
                         std::labs(static_cast<long>(indent) - rightSpace) <= 8;
    // A heading stands alone, and so does the line after it; a field of a Debian copyright
    // file ("Files: …") starts a paragraph.
    static const std::regex field(R"(^[A-Z][A-Za-z-]*:( |$))");
    if (current && (heading || current->centered || (indent == 0 && std::regex_search(rest, field)))) {
      finish();
    }
    if (!current) {
      // Steps are capped at 4: an indent of 6 gives 3, and 12 gives 4. Headings get 0, since
      // centring replaces the indent.
      current = LicenseParagraph{rest, heading ? 0 : std::min<int>(static_cast<int>(indent / 2), 4),
                                 heading};
    } else {
      current->text += " " + rest;
    }
  }
  // The last paragraph has no blank line after it when the text ends without one.
  finish();
  return paragraphs;
}

PackageLicenses groupLicensesByPackage(const std::vector<LicenseEntry>& entries) {
  std::map<std::string, std::vector<LicenseEntry>> byPackage;
  for (const LicenseEntry& entry : entries) {
    for (const std::string& package : entry.packages) {
      // An entry that lists only the application therefore appears nowhere in the result.
      if (package == "velvarine") continue;
      byPackage[package].push_back(entry);
    }
  }
  PackageLicenses grouped(byPackage.begin(), byPackage.end());
  // The map yields names in byte order, with capitals first. The stable sort keeps that order for
  // names differing only in case, so "Zlib" stays before "zlib".
  std::stable_sort(grouped.begin(), grouped.end(), [](const auto& a, const auto& b) {
    return lower(a.first) < lower(b.first);
  });
  return grouped;
}

std::vector<LegalSpan> legalInlineSpans(const std::string& line) {
  // The three-star form has to come first, or "***x***" would match as bold "*x" with a star left
  // over. The lazy groups stop at the nearest closing marks, and unclosed marks stay as plain
  // text.
  static const std::regex emphasis(R"(\*\*\*(.+?)\*\*\*|\*\*(.+?)\*\*)");
  std::vector<LegalSpan> spans;
  auto plain = [&](const std::string& text) {
    if (!text.empty()) spans.push_back({text, false, false});
  };
  // Start of the text not yet emitted. "a **b** c" gives plain "a ", bold "b" and, after the loop,
  // plain " c".
  std::string::const_iterator from = line.begin();
  for (std::sregex_iterator it(line.begin(), line.end(), emphasis), end; it != end; ++it) {
    const std::smatch& match = *it;
    plain(std::string(from, match[0].first));
    if (match[1].matched) {
      spans.push_back({match[1].str(), true, true});
    } else {
      spans.push_back({match[2].str(), true, false});
    }
    from = match[0].second;
  }
  plain(std::string(from, line.end()));
  return spans;
}

std::vector<LegalBlock> parseLegalText(const std::string& text) {
  std::vector<LegalBlock> blocks;
  auto startsWith = [](const std::string& line, const char* prefix) {
    return line.rfind(prefix, 0) == 0;
  };
  for (const std::string& raw : splitLines(text)) {
    const std::string line = trimEnd(raw);
    if (line.empty()) continue;
    // The space is part of the prefix, so "## x" does not match here. Trailing whitespace is
    // already gone, which makes a bare "# " an ordinary paragraph "#".
    if (startsWith(line, "# ")) {
      blocks.push_back({LegalBlock::Kind::title, legalInlineSpans(line.substr(2))});
    } else if (startsWith(line, "## ")) {
      blocks.push_back({LegalBlock::Kind::subtitle, legalInlineSpans(line.substr(3))});
    } else if (startsWith(line, "- ")) {
      blocks.push_back({LegalBlock::Kind::bullet, legalInlineSpans(line.substr(2))});
    } else if (line.size() >= 2 && line.front() == '<' && line.back() == '>') {
      blocks.push_back(
          {LegalBlock::Kind::paragraph, legalInlineSpans(line.substr(1, line.size() - 2))});
    } else {
      blocks.push_back({LegalBlock::Kind::paragraph, legalInlineSpans(line)});
    }
  }
  return blocks;
}

}  // namespace vv
