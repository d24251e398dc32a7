#pragma once
// The texts of the About dialog, without widgets: the version line, licence texts tidied for
// display (comment markers stripped, wrapped bullet lines joined, split into paragraphs), the
// licences grouped by package, and the small markup of the legal texts.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vv {

// "Version 1.4.0 (build 27)"; without " (build …)" when the build number is empty.
std::string aboutVersionText(const std::string& version, const std::string& build);
// "1 license", "3 licenses".
std::string licenseCountText(size_t count);

// Removes "// " line comments and, when the text is a block comment (a line that is only "*"),
// its "/*", "*/" and leading " * " markers.
std::string stripCommentMarkers(const std::string& text);
// Joins a bullet's wrapped lines (indented to the bullet's text) into one line, and puts a blank
// line before each bullet so that it is a paragraph of its own.
std::string joinBulletLines(const std::string& text);

// One licence text and the packages it applies to.
struct LicenseEntry {
  std::vector<std::string> packages;
  std::string text;
  bool operator==(const LicenseEntry&) const = default;
};
// joinBulletLines of stripCommentMarkers of the text, packages unchanged.
LicenseEntry tidyLicenseEntry(const LicenseEntry& entry);

// A paragraph of a licence text: its lines joined, and how far it is indented (in steps), or
// centred (a heading set in the middle of the line).
struct LicenseParagraph {
  std::string text;
  int indent = 0;
  bool centered = false;
  bool operator==(const LicenseParagraph&) const = default;
};
std::vector<LicenseParagraph> licenseParagraphs(const std::string& text);

// Every entry under each of its packages (the application's own left out), entries in their
// order, packages sorted by their lower-case names.
using PackageLicenses = std::vector<std::pair<std::string, std::vector<LicenseEntry>>>;
PackageLicenses groupLicensesByPackage(const std::vector<LicenseEntry>& entries);

// The legal texts' markup: "# " title, "## " subtitle, "- " bullet, other lines paragraphs (a
// line in "<…>" without its brackets); "***x***" bold italic and "**x**" bold inside a line.
struct LegalSpan {
  std::string text;
  bool bold = false;
  bool italic = false;
  bool operator==(const LegalSpan&) const = default;
};
struct LegalBlock {
  enum class Kind { title, subtitle, bullet, paragraph };
  Kind kind = Kind::paragraph;
  std::vector<LegalSpan> spans;
  bool operator==(const LegalBlock&) const = default;
};
std::vector<LegalSpan> legalInlineSpans(const std::string& line);
std::vector<LegalBlock> parseLegalText(const std::string& text);

}  // namespace vv
