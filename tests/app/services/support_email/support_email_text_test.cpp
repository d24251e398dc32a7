/*
 * Pins the exact text of a support message: subject, body, trimmed input, mailto link and the
 * metadata read from the running program. Most expectations compare finished strings, so a changed
 * label, blank line or field order fails here.
 */
#include "app/services/support_email/support_email_text.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

TEST(SupportEmailText, SubjectAndBodyFollowTheSupportFormat) {
  // Build and platform are absent here: a missing key must appear as Unknown while the present
  // ones keep their values.
  const SupportMetadata partial = {{"app", "Velvarine"}, {"version", "1.2.3"}, {"os", "Debian 12"}};
  EXPECT_EQ(buildSupportSubject(SupportRequestType::featureRequest, "Dark PDF pages"),
            "[Feature Request] Dark PDF pages");
  EXPECT_EQ(buildSupportBody(SupportRequestType::featureRequest, "help@velvarine.test",
                             "Dark PDF pages", "Line one\nLine two", true, &partial),
            "Support Type: Feature Request\n"
            "Support Address: help@velvarine.test\n"
            "\n"
            "Summary: Dark PDF pages\n"
            "\n"
            "Description:\n"
            "Line one\nLine two\n"
            "\n"
            "Environment:\n"
            "App: Velvarine\n"
            "Version: 1.2.3\n"
            "Build: Unknown\n"
            "Platform: Unknown\n"
            "OS: Debian 12\n"
            "Include Log Files: Yes\n");
  // A null metadata pointer is valid input and turns the five environment lines into Unknown.
  const std::string noMetadata =
      buildSupportBody(SupportRequestType::other, "a@b.c", "s", "d", false, nullptr);
  EXPECT_NE(noMetadata.find("App: Unknown\nVersion: Unknown\nBuild: Unknown\nPlatform: "
                            "Unknown\nOS: Unknown\nInclude Log Files: No\n"),
            std::string::npos);
}

TEST(SupportEmailText, LabelsAndTrimming) {
  EXPECT_STREQ(supportRequestTypeLabel(SupportRequestType::bugReport), "Bug Report");
  EXPECT_STREQ(supportRequestTypeLabel(SupportRequestType::other), "Other");
  // Trimming touches the ends only; the two spaces between x and y stay.
  EXPECT_EQ(trimmedText(" \t\n x  y \r\n"), "x  y");
  EXPECT_EQ(trimmedText("   "), "");
}

TEST(SupportEmailText, MailtoLinkIsFormEncodedSubjectThenBody) {
  // Form encoding writes a space as + and a line break as %0A, while ü takes two escapes because
  // its UTF-8 form has two bytes. The & inside the subject must become %26, or it would start a
  // new parameter.
  EXPECT_EQ(buildMailtoUri("help@velvarine.test", "[Bug Report] A & B", "x=1\nü 100%"),
            "mailto:help@velvarine.test?subject=%5BBug+Report%5D+A+%26+B"
            "&body=x%3D1%0A%C3%BC+100%25");
}

TEST(SupportEmailText, MetadataNamesThisProgramAndPlatform) {
  const auto metadata = readSupportMetadata();
  EXPECT_EQ(metadata.at("app"), "Velvarine");
  EXPECT_EQ(metadata.at("platform"), "linux");
  EXPECT_FALSE(metadata.at("version").empty());
  EXPECT_FALSE(metadata.at("os").empty());
}

}  // namespace
}  // namespace vv
