/*
 * Tests how a support request is composed, from the user's texts to the way the mail is finally
 * opened. compose brings together metadata, subject, body and, when asked, an archive of the logs,
 * then tries a composer that can attach files and after it a mailto link. Some failures only lead
 * on to the next way, others end in the fallback status, with subject and body still filled in.
 * The tests steer each step through the service's replaceable providers and a chmod program that
 * records its arguments, and check failures by their lines in logged_.
 */
#include <gmock/gmock.h>

#include "app/platform/zip_reader.h"
#include "support_email_fixture.h"

namespace vv {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Status = SupportComposeStatus;

class ComposeTest : public test::SupportEmailTest {};

// Decodes a form-encoded value ("+" is a blank).
std::string formDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // In form encoding a literal plus arrives as %2B, so a bare plus can be read as a blank.
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // For "%5B" the digits "5B" give 91, the code of "[". Characters of several bytes are put
      // together byte by byte. The two digits are assumed to be hexadecimal.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      // A percent sign without two characters after it also ends up here and is copied as it is.
      out += text[i];
    }
  }
  return out;
}

TEST_F(ComposeTest, WithoutLogsTheMailtoLinkIsTriedDirectlyWithTrimmedTexts) {
  // Blanks, tabs and line breaks go from both ends only; the break between the two sentences of
  // the description has to stay.
  const auto result = compose(false, "  Crash on open \t", "\n  It crashed.\nTwice.  \n");
  EXPECT_EQ(result.status, Status::mailtoManualAttach);
  EXPECT_EQ(result.subject, "[Bug Report] Crash on open");
  EXPECT_NE(result.body.find("\nSummary: Crash on open\n\nDescription:\nIt crashed.\nTwice.\n\n"),
            std::string::npos);
  EXPECT_NE(result.body.find("Include Log Files: No\n"), std::string::npos);
  EXPECT_FALSE(result.attachmentPath);
  EXPECT_THAT(archiveFolders(), IsEmpty());
  EXPECT_EQ(programs_.recordedArguments("chmod"), "");
  EXPECT_THAT(logged_, IsEmpty());

  ASSERT_EQ(launcher_.launched.size(), 1u);
  const std::string& uri = launcher_.launched[0];
  EXPECT_EQ(launcher_.asked, launcher_.launched);
  const std::string prefix =
      "mailto:help@velvarine.test?subject=%5BBug+Report%5D+Crash+on+open&body=";
  ASSERT_EQ(uri.substr(0, prefix.size()), prefix);
  // body is the last parameter, so all that follows the prefix must decode to exactly the text in
  // the result.
  EXPECT_EQ(formDecode(uri.substr(prefix.size())), result.body);
}

TEST_F(ComposeTest, LogsArePackedIntoAPrivateArchiveThatLaterRequestsReuse) {
  writeLogs("current log ♩\n", "older log\n");
  const auto first = compose(true);
  // Linux has no composer that can attach files: the mail program opens, the user attaches.
  EXPECT_EQ(first.status, Status::mailtoManualAttach);
  ASSERT_TRUE(first.attachmentPath);
  EXPECT_NE(first.body.find("Include Log Files: Yes\n"), std::string::npos);

  const auto folders = archiveFolders();
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(*first.attachmentPath, folders[0] + "/support-logs.zip");
  EXPECT_EQ(service_.currentArchiveDirectory(), folders[0]);
  // The program records its arguments one to a line, here the mode and then the folder.
  EXPECT_EQ(programs_.recordedArguments("chmod"), "700\n" + folders[0] + "\n");
  // The recorded call shows only what was asked for, so the mode is also read from the disk.
  struct stat info {};
  ASSERT_EQ(::stat(folders[0].c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  auto entries = test::readZip(*first.attachmentPath);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "velvarine.log");
  EXPECT_EQ(entries[0].contents, "current log ♩\n");
  EXPECT_EQ(entries[1].name, "velvarine.log.1");
  EXPECT_EQ(entries[1].contents, "older log\n");
  for (const auto& e : entries) {
    EXPECT_EQ(e.mode & 0777, 0644u);
    EXPECT_EQ(e.compression, ZIP_CM_DEFLATE);
    EXPECT_TRUE(e.utf8Name);
  }

  // One log is removed and the other rewritten, so an archive that was merely added to would still
  // show the old entry or the old text.
  std::filesystem::remove(logsDir_ + "/velvarine.log.1");
  test::writeFile(logsDir_ + "/velvarine.log", "newer content\n");
  const auto second = compose(true);
  EXPECT_EQ(second.attachmentPath, first.attachmentPath);
  EXPECT_EQ(archiveFolders(), folders);
  EXPECT_EQ(programs_.recordedArguments("chmod"), "700\n" + folders[0] + "\n");  // ran once
  entries = test::readZip(*second.attachmentPath);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].contents, "newer content\n");
}

TEST_F(ComposeTest, IncludeLogsWithoutLogFilesMakesNoArchive) {
  for (bool logsFolderExists : {true, false}) {
    SCOPED_TRACE(logsFolderExists);
    // The change lasts for the rest of the test, so this case has to come second. The first pass
    // has a logs folder without files.
    if (!logsFolderExists) service_.logsDirectoryProvider = [] { return std::nullopt; };
    const auto result = compose(true);
    EXPECT_EQ(result.status, Status::mailtoManualAttach);
    EXPECT_FALSE(result.attachmentPath);
    EXPECT_THAT(archiveFolders(), IsEmpty());
  }
}

TEST_F(ComposeTest, ChmodFailureLeavesNoFolderAndFallsBackWithoutAttachment) {
  writeLogs("log\n", std::nullopt);
  programs_.addProgram("chmod", 1, "chmod: denied");
  const auto result = compose(true);
  EXPECT_EQ(result.status, Status::fallback);
  EXPECT_FALSE(result.attachmentPath);
  EXPECT_THAT(archiveFolders(), IsEmpty());
  EXPECT_FALSE(service_.currentArchiveDirectory());
  // The launcher is not even asked: a failed archive goes straight to the fallback instead of
  // opening a mail without the requested logs.
  EXPECT_THAT(launcher_.asked, IsEmpty());
  ASSERT_EQ(logged_.size(), 1u);
  // The end of the folder name is not known to the test, so the line is matched from both sides of
  // it.
  EXPECT_THAT(logged_[0], ::testing::StartsWith(
                              "SupportEmailService: log archive creation failed (Cannot make the "
                              "folder private: chmod: denied, path = '" +
                              tempDir_ + "/velvarine-support-"));
  EXPECT_THAT(logged_[0], ::testing::EndsWith("'); showing fallback panel."));
}

TEST_F(ComposeTest, MetadataFailureFallsBackWithABodyOfUnknownValues) {
  writeLogs("log\n", std::nullopt);
  service_.metadataProvider = [] {
    return Future<SupportMetadata>::failed(std::make_exception_ptr(std::runtime_error("no info")));
  };
  const auto result = compose(true);
  EXPECT_EQ(result.status, Status::fallback);
  EXPECT_FALSE(result.attachmentPath);
  EXPECT_NE(result.body.find("App: Unknown\nVersion: Unknown\nBuild: Unknown\n"),
            std::string::npos);
  EXPECT_THAT(archiveFolders(), IsEmpty());
  EXPECT_THAT(logged_, ElementsAre("SupportEmailService: metadata lookup failed (no info); "
                                   "showing fallback panel."));
}

TEST_F(ComposeTest, ComposerIsUsedWhenItCanAttachAndMailtoWhenItCannotOrFails) {
  writeLogs("log\n", std::nullopt);
  // logs lists the exact lines expected; it is empty where using mailto is a normal outcome and
  // not the result of a failure.
  struct Case {
    const char* name;
    std::function<Future<bool>()> capability;
    bool composerFails;
    Status expected;
    std::vector<std::string> logs;
  };
  auto answer = [](bool can) { return [can] { return Future<bool>::ready(can); }; };
  const std::vector<Case> cases = {
      {"composer attaches", answer(true), false, Status::composerLaunchedVerifyAttachment, {}},
      {"composer cannot attach", answer(false), false, Status::mailtoManualAttach, {}},
      {"composer fails",
       answer(true),
       true,
       Status::mailtoManualAttach,
       {"SupportEmailService: launch with attachment failed (composer gone); using mailto "
        "instead."}},
      {"capability lookup fails",
       [] { return Future<bool>::failed(std::make_exception_ptr(std::runtime_error("no query"))); },
       false,
       Status::mailtoManualAttach,
       {"SupportEmailService: attachment capability lookup failed (no query); using mailto "
        "instead."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logged_.clear();
    std::vector<EmailMessage> opened;
    service_.attachmentCapabilityProvider = c.capability;
    // opened belongs to one pass of the loop, so the invoker is set anew for each case.
    service_.emailComposerInvoker = [&, fails = c.composerFails](const EmailMessage& m) {
      // Recorded before the failure, so the message is checked even when the composer then fails.
      opened.push_back(m);
      if (fails)
        return Future<Unit>::failed(std::make_exception_ptr(std::runtime_error("composer gone")));
      return readyUnit();
    };
    const auto result = compose(true);
    EXPECT_EQ(result.status, c.expected);
    // The archive outlives the switch to mailto, since the user then has to attach it by hand.
    ASSERT_TRUE(result.attachmentPath);
    EXPECT_EQ(logged_, c.logs);
    // Empty where the composer was not used, that is, when it cannot attach or the capability
    // lookup fails.
    if (!opened.empty()) {
      EXPECT_THAT(opened[0].recipients, ElementsAre("help@velvarine.test"));
      EXPECT_EQ(opened[0].subject, result.subject);
      EXPECT_EQ(opened[0].body, result.body);
      EXPECT_THAT(opened[0].attachmentPaths, ElementsAre(*result.attachmentPath));
      EXPECT_FALSE(opened[0].isHtml);
    }
  }
}

TEST_F(ComposeTest, WhenNoProgramOpensTheLinkTheResultIsAFallbackWithTheArchive) {
  writeLogs("log\n", std::nullopt);
  // A refusal before the launch, a refusal at the launch and a missing launcher all give this same
  // line; only a launcher that fails has its own.
  const std::string returnedFalse =
      "SupportEmailService: mailto launch returned false for SupportPlatform.linux; showing "
      "fallback panel.";
  struct Case {
    const char* name;
    std::function<void(test::TestUrlLauncher&)> setUp;
    bool noLauncher;
    std::string log;
  };
  const std::vector<Case> cases = {
      {"cannot launch", [](auto& l) { l.canLaunchAnswer = false; }, false, returnedFalse},
      {"launch answers false", [](auto& l) { l.launchAnswer = false; }, false, returnedFalse},
      {"no launcher", [](auto&) {}, true, returnedFalse},
      {"launcher fails", [](auto& l) { l.failCanLaunch = true; }, false,
       "SupportEmailService: composer/platform step failed (no portal); showing fallback panel."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logged_.clear();
    test::TestUrlLauncher launcher;
    c.setUp(launcher);
    // The service is given the address of a launcher local to this pass, so it is set again in
    // each case; nullptr is the case without one.
    service_.mailtoLauncher = c.noLauncher ? nullptr : &launcher;
    const auto result = compose(true);
    EXPECT_EQ(result.status, Status::fallback);
    EXPECT_TRUE(result.attachmentPath);
    EXPECT_EQ(result.subject, "[Bug Report] Crash");
    EXPECT_THAT(logged_, ElementsAre(c.log));
  }
}

TEST_F(ComposeTest, RevealOrShareOpensTheArchiveFolderAndAnswersFalseOnFailure) {
  std::vector<std::string> revealed;
  // The path selects the outcome: one fails, one answers false and the others succeed.
  service_.fileRevealer = [&](const std::string& path) {
    revealed.push_back(path);
    if (path == "/broken/x.zip")
      return Future<bool>::failed(std::make_exception_ptr(std::runtime_error("xdg-open missing")));
    return Future<bool>::ready(path != "/refused/x.zip");
  };
  // An empty path is answered with false before the revealer is reached.
  EXPECT_FALSE(await(service_.revealOrShareAttachment("", {})));
  EXPECT_THAT(revealed, IsEmpty());
  EXPECT_TRUE(await(service_.revealOrShareAttachment("/tmp/a/support-logs.zip", {1, 2, 3, 4})));
  // A plain refusal counts as a normal answer and is not logged, unlike the failed future below.
  EXPECT_FALSE(await(service_.revealOrShareAttachment("/refused/x.zip", {})));
  EXPECT_THAT(logged_, IsEmpty());
  EXPECT_FALSE(await(service_.revealOrShareAttachment("/broken/x.zip", {})));
  EXPECT_THAT(logged_, ElementsAre("SupportEmailService: reveal/share failed (xdg-open missing); "
                                   "showing fallback panel."));
}

}  // namespace
}  // namespace vv
