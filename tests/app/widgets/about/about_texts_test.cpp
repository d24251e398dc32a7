/*
 * Checks the text functions behind the About dialog, from raw licence files to what is shown.
 * Licence text is first freed of comment markers, then its wrapped bullets are joined, and only
 * then is it cut into paragraphs. Entries are grouped by package apart from that, and the legal
 * texts have a small markup parser of their own. The functions are pure, so the tests need neither
 * a display nor a main loop.
 */
#include "app/widgets/about/about_texts.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

struct TextCase {
  const char* name;
  std::string in;
  std::string out;
};

TEST(AboutTexts, VersionAndLicenseCounts) {
  EXPECT_EQ(aboutVersionText("1.4.0", "27"), "Version 1.4.0 (build 27)");
  EXPECT_EQ(aboutVersionText("1.4.0", ""), "Version 1.4.0");
  EXPECT_EQ(licenseCountText(1), "1 license");
  EXPECT_EQ(licenseCountText(3), "3 licenses");
}

// Lines are emptied, not removed, so a block comment's opening line leaves a line break at the
// start of the result. Leading stars count as markers only if some line holds nothing but a star;
// otherwise they may be bullets and stay.
TEST(AboutTexts, StripCommentMarkers) {
  const TextCase cases[] = {
      {"line comments", "// Copyright 2020\n//\n//Licensed under X.", "Copyright 2020\n\nLicensed under X."},
      {"block comment", "/*\n * Copyright 2020\n *\n * Permission is granted.\n */",
       "\nCopyright 2020\n\nPermission is granted.\n"},
      {"stars without a lone star stay", " * one\n * two", " * one\n * two"},
      {"plain text", "MIT License\n\nCopyright", "MIT License\n\nCopyright"},
      {"tabs before markers", "\t/**\n\t *\n\t * text\n\t **/", "\n\ntext\n"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(stripCommentMarkers(c.in), c.out);
  }
}

// A dash or star opens a bullet at the start of the text, after a blank line, or after a line
// ending in a colon or semicolon. A following line is joined only if it is indented to where the
// bullet's words begin: under "- item" two spaces join and six do not.
TEST(AboutTexts, JoinBulletLines) {
  const TextCase cases[] = {
      {"wrapped bullet joined", "Conditions:\n  - first line of\n    the bullet\n  - second",
       "Conditions:\n\n  - first line of the bullet\n\n  - second"},
      {"bullet at the start", "* one\n  more", "* one more"},
      {"dash inside a sentence is no bullet", "the terms of this\n- not a bullet\nend",
       "the terms of this\n- not a bullet\nend"},
      {"after a blank line", "Intro.\n\n- item\n  wraps", "Intro.\n\n- item wraps"},
      {"other indent ends the bullet", "Note:\n- item\n      deeper\nplain",
       "Note:\n\n- item\n      deeper\nplain"},
      {"after a semicolon", "a;\n- b", "a;\n\n- b"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(joinBulletLines(c.in), c.out);
  }
  // Tidying applies both, in that order.
  EXPECT_EQ(tidyLicenseEntry({{"zlib"}, "/*\n *\n * Rules:\n * - one\n *   two\n */"}),
            (LicenseEntry{{"zlib"}, "\n\nRules:\n\n- one two\n"}));
}

TEST(AboutTexts, ParagraphsFollowBlankLinesIndentsAndHeadings) {
  const std::string text =
      "                    GNU AFFERO GENERAL PUBLIC LICENSE\n"
      "                       Version 3, 19 November 2007\n"
      "\n"
      "Everyone is permitted\n"
      "to copy.\n"
      "\n"
      "    (a) an indented\n"
      "    clause\n";
  // In the expected values the number is the indent level, 2 for the clause's four spaces, and the
  // flag marks a heading. The two deeply indented lines become separate headings at level 0, while
  // ordinary wrapped lines are joined.
  EXPECT_EQ(licenseParagraphs(text),
            (std::vector<LicenseParagraph>{{"GNU AFFERO GENERAL PUBLIC LICENSE", 0, true},
                                           {"Version 3, 19 November 2007", 0, true},
                                           {"Everyone is permitted to copy.", 0, false},
                                           {"(a) an indented clause", 2, false}}));
  // Debian copyright files: each field is a paragraph; an indented list is no heading.
  EXPECT_EQ(licenseParagraphs("Format: https://example.org/\nUpstream-Name: mupdf\n"
                              "Files-Excluded: thirdparty/curl\n"
                              "                thirdparty/freetype\n"),
            (std::vector<LicenseParagraph>{
                {"Format: https://example.org/", 0, false},
                {"Upstream-Name: mupdf", 0, false},
                {"Files-Excluded: thirdparty/curl thirdparty/freetype", 0, false}}));
}

TEST(AboutTexts, GroupsByPackageSortedWithoutTheApplication) {
  const LicenseEntry a{{"zlib", "velvarine"}, "A"};
  const LicenseEntry b{{"MuPDF", "zlib"}, "B"};
  const LicenseEntry c{{"cairo"}, "C"};
  const PackageLicenses grouped = groupLicensesByPackage({a, b, c});
  ASSERT_EQ(grouped.size(), 3u);
  // The order ignores case; by plain byte values "MuPDF" would come before "cairo". Entry a also
  // names velvarine, which gets no group.
  EXPECT_EQ(grouped[0].first, "cairo");
  EXPECT_EQ(grouped[1].first, "MuPDF");
  EXPECT_EQ(grouped[2].first, "zlib");
  EXPECT_EQ(grouped[2].second, (std::vector<LicenseEntry>{a, b}));
}

TEST(AboutTexts, LegalMarkup) {
  const std::string text =
      "# Terms of Use\n"
      "## 1. Scope  \n"
      "\n"
      "- a **bold** point\n"
      "<https://example.org>\n"
      "Plain ***very*** and **strong** end\n";
  using K = LegalBlock::Kind;
  // Each line that is not blank makes a block of its own: the link and the line after it stay
  // apart with no blank line between them. Three stars set both style flags, and the spaces after
  // "Scope" are dropped.
  EXPECT_EQ(parseLegalText(text),
            (std::vector<LegalBlock>{
                {K::title, {{"Terms of Use"}}},
                {K::subtitle, {{"1. Scope"}}},
                {K::bullet, {{"a "}, {"bold", true}, {" point"}}},
                {K::paragraph, {{"https://example.org"}}},
                {K::paragraph,
                 {{"Plain "}, {"very", true, true}, {" and "}, {"strong", true}, {" end"}}},
            }));
}

}  // namespace
}  // namespace vv
