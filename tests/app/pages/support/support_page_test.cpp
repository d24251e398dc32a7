/*
 * Drives the support page as a user would, with clicks, typed text and Tab keys, from the empty
 * form to the dialog that ends a request. Three outcomes are told apart by what the fixture's
 * fakes answer: a composer that takes the attachment, a mail program opened through a mailto link,
 * and a fallback panel when no mail program can be launched. With logs included, a confirmation
 * comes before any of these. Dialogs and focus changes arrive through the event loop, so the tests
 * wait for them before they look.
 */
#include <gtkmm/clipboard.h>

#include "app/pages/support/support_copy_row.h"
#include "app/pages/support/support_page_fixture.h"

namespace vv::test {
namespace {

// Matches the whole text of a label, not a part of it, so a change in wording fails the test.
bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(SupportPageTest, StartsInTheSummaryWithBugReportAndLogsIncluded) {
  auto& p = page();
  // The focus is set some time after the page is shown, so it is waited for, not read at once.
  ASSERT_TRUE(runUntil([&] { return p.summaryField().has_focus(); }));
  EXPECT_EQ(p.requestType(), SupportRequestType::bugReport);
  EXPECT_TRUE(p.includeLogs());
  EXPECT_EQ(p.sendToLabel().get_text(), "help@velvarine.test");
  EXPECT_FALSE(p.prepareButton().get_sensitive());
  EXPECT_EQ(p.summaryField().get_accessible()->get_name(), "Support request summary");
  EXPECT_EQ(p.descriptionField().get_accessible()->get_name(), "Support request description");
  click(p.typeButton(SupportRequestType::featureRequest));
  EXPECT_EQ(p.requestType(), SupportRequestType::featureRequest);
  // The types exclude each other: choosing one has to take the mark off the previous choice as
  // well as set its own.
  EXPECT_TRUE(
      p.typeButton(SupportRequestType::featureRequest).get_style_context()->has_class("selected"));
  EXPECT_FALSE(
      p.typeButton(SupportRequestType::bugReport).get_style_context()->has_class("selected"));
}

// Blanks count as nothing in both fields, line breaks included, while blanks around real text do
// no harm: " Crash " enables the button.
TEST_F(SupportPageTest, PrepareNeedsSummaryAndDescription) {
  auto& p = page();
  struct Case {
    const char* summary;
    const char* description;
    bool enabled;
  } cases[] = {
      {"", "", false},
      {"Crash", "", false},
      {"", "It crashed.", false},
      {"   ", "It crashed.", false},  // blanks only
      {"Crash", " \n ", false},
      {" Crash ", "It crashed.", true},
  };
  // One page serves all cases. The button has to follow each change of text at once, as nothing is
  // pumped between filling and checking.
  for (const auto& c : cases) {
    fillForm(c.summary, c.description);
    EXPECT_EQ(p.prepareButton().get_sensitive(), c.enabled) << '"' << c.summary << '"';
  }
}

TEST_F(SupportPageTest, TabOrderRunsThroughTheFormAndLeavesToTheHub) {
  auto& p = page();
  // GTK skips insensitive widgets when Tab moves the focus. With an empty form the prepare button
  // would be left out and the order below would not hold.
  fillForm();
  ASSERT_TRUE(runUntil([&] { return p.summaryField().has_focus(); }));
  // The order starts from the summary and reaches the prepare button right after the description;
  // the type buttons and the switch come later.
  Gtk::Widget* forward[] = {&p.descriptionField(),
                            &p.prepareButton(),
                            &p.typeButton(SupportRequestType::bugReport),
                            &p.typeButton(SupportRequestType::featureRequest),
                            &p.typeButton(SupportRequestType::other),
                            &p.includeLogsSwitch()};
  for (Gtk::Widget* expected : forward) {
    sendKey(window_, GDK_KEY_Tab);
    drain();
    EXPECT_TRUE(expected->has_focus()) << "forward to " << expected->get_name();
  }
  sendKey(window_, GDK_KEY_Tab);
  drain();
  // The count is one only if none of the six Tabs before called the exit callback and this seventh
  // did.
  EXPECT_EQ(exitFocusCalls_, 1);
  EXPECT_TRUE(outside_.has_focus());

  // The focus is now outside the page, so it is put back on the last stop before walking the other
  // way.
  p.includeLogsSwitch().grab_focus();
  Gtk::Widget* backward[] = {&p.typeButton(SupportRequestType::other),
                             &p.typeButton(SupportRequestType::featureRequest),
                             &p.typeButton(SupportRequestType::bugReport),
                             &p.prepareButton(),
                             &p.descriptionField(),
                             &p.summaryField()};
  for (Gtk::Widget* expected : backward) {
    // Under X, Shift with Tab arrives as ISO_Left_Tab; a plain Tab key with the shift mask is not
    // what a keyboard sends.
    sendKey(window_, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
    drain();
    EXPECT_TRUE(expected->has_focus()) << "backward to " << expected->get_name();
  }
}

TEST_F(SupportPageTest, BecomingActiveAgainPutsTheCaretInTheSummary) {
  auto& p = page();
  ASSERT_TRUE(runUntil([&] { return p.summaryField().has_focus(); }));
  // Deactivated before the focus is moved away, so that the check below sees an inactive page that
  // does not pull the focus back.
  p.setActive(false);
  outside_.grab_focus();
  drain();
  EXPECT_FALSE(p.summaryField().has_focus());
  p.setActive(true);
  ASSERT_TRUE(runUntil([&] { return p.summaryField().has_focus(); }));
}

// Follows the way through the composer, with logs, to its end, then lets the file revealer answer
// false to see the page report it.
TEST_F(SupportPageTest, ComposerWithTheArchiveAttached) {
  // Both answers are set before the page is used: attaching is possible, so the composer is called
  // instead of the mail launcher.
  canAttach_ = true;
  revealAnswer_ = false;
  auto& p = page();
  fillForm();
  click(p.prepareButton());
  Gtk::Widget* confirm = waitForDialog("support-include-logs");
  ASSERT_NE(confirm, nullptr);
  EXPECT_TRUE(contains(textsOf(*confirm), "Attach log files?"));
  click(*findButton(*confirm, "Include Logs"));
  Gtk::Widget* dialog = waitForDialog("support-attachment");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(p.isPreparing());
  // The attachment dialog comes after the composer has been called, so the count can be read as
  // soon as the dialog is there.
  EXPECT_EQ(composerOpened_, 1);
  // Preparing the archive runs chmod from PATH, here the fake, with mode 700: access for the owner
  // alone.
  EXPECT_NE(programs_.recordedArguments("chmod").find("700\n"), std::string::npos);
  const auto texts = textsOf(*dialog);
  EXPECT_TRUE(contains(texts, "Email app opened"));
  // The text is compared in full because it differs from the one shown without an attachment,
  // which asks the user to attach the file by hand.
  EXPECT_TRUE(contains(texts,
                       "A pre-filled email message should have opened in your default "
                       "email app with the log file attached. Some email apps drop "
                       "attachments, so please check that it is there; if not, attach "
                       "it manually:"));
  EXPECT_TRUE(contains(texts, "support-logs.zip"));
  EXPECT_TRUE(contains(texts,
                       "Send the email before quitting Velvarine: the log file is deleted "
                       "when the app quits."));
  // Revealing fails: the page says so.
  click(*findButton(*dialog, "Show Log File"));
  ASSERT_TRUE(runUntil([&] { return overlay_->messages().isShowing(); }));
  EXPECT_EQ(overlay_->messages().current()->text, "Could not open the log file.");
  ASSERT_EQ(revealed_.size(), 1u);
  // The revealer gets the full path of the archive. Its folder is still known to the service while
  // the dialog is open, which lets the expected path be built here.
  EXPECT_EQ(revealed_[0], *service_.currentArchiveDirectory() + "/support-logs.zip");
  // The form keeps its contents.
  EXPECT_EQ(p.summaryField().get_text(), "Crash on start");
}

TEST_F(SupportPageTest, PressingAgainWhilePreparingPreparesOnce) {
  // A promise that stays open holds the page in the middle of preparing for as long as the test
  // needs.
  Promise<SupportMetadata> metadata;
  service_.metadataProvider = [&] { return metadata.future(); };
  auto& p = page();
  fillForm();
  // Without logs there is no confirmation, so the first click starts the preparation directly.
  p.includeLogsSwitch().set_active(false);
  click(p.prepareButton());
  drain();
  EXPECT_TRUE(p.isPreparing());
  // is_sensitive() also takes the parents into account, unlike get_sensitive(), so this asks
  // whether the button can really be used.
  EXPECT_FALSE(p.prepareButton().is_sensitive());
  // The second press must start nothing: once the metadata arrives, one launch is expected, not
  // two.
  click(p.prepareButton());
  drain();
  metadata.resolve({{"app", "Velvarine"}, {"version", "1.2.3"}});
  ASSERT_NE(waitForDialog("support-attachment"), nullptr);
  EXPECT_EQ(launcher_.launched.size(), 1u);
  EXPECT_FALSE(p.isPreparing());
}

TEST_F(SupportPageTest, MailProgramWithoutLogsAsksToAttachByHand) {
  auto& p = page();
  fillForm();
  // Turning the logs off means that no archive is made, which the dialog has to say.
  p.includeLogsSwitch().set_active(false);
  click(p.prepareButton());
  Gtk::Widget* dialog = waitForDialog("support-attachment");  // no confirmation first
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(launcher_.launched.size(), 1u);
  // rfind with position 0 looks at the start alone, so a result of 0 means that the link begins
  // with this text.
  EXPECT_EQ(launcher_.launched[0].rfind("mailto:help@velvarine.test?subject=", 0), 0u);
  const auto texts = textsOf(*dialog);
  EXPECT_TRUE(contains(texts,
                       "A pre-filled email message should have opened in your default "
                       "email app. Please attach the log file manually:"));
  EXPECT_TRUE(contains(texts,
                       "No log archive could be prepared, so there is no file to attach. "
                       "You can still send the email manually."));
  // With no archive there is nothing to reveal, so the button must be absent, not just disabled.
  EXPECT_EQ(findButton(*dialog, "Show Log File"), nullptr);
  click(*findButton(*dialog, "Close"));
  EXPECT_EQ(overlay_->depth(), 0u);
}

TEST_F(SupportPageTest, CancellingTheLogConfirmationPreparesNothing) {
  auto& p = page();
  fillForm();
  click(p.prepareButton());
  Gtk::Widget* confirm = waitForDialog("support-include-logs");
  ASSERT_NE(confirm, nullptr);
  click(*findButton(*confirm, "Cancel"));
  drain();
  EXPECT_EQ(overlay_->depth(), 0u);
  EXPECT_FALSE(p.isPreparing());
  // `asked` is empty as well, so the page did not even ask whether a mail link could be opened
  // before the user had agreed.
  EXPECT_TRUE(launcher_.asked.empty());
  // Cancelling stops this request but leaves the form, including the logs switch, as it was.
  EXPECT_TRUE(p.includeLogs());
  EXPECT_EQ(p.summaryField().get_text(), "Crash on start");
}

TEST_F(SupportPageTest, NoMailProgramShowsTheFallbackPanelWithCopyRows) {
  // canAttach_ is false by default, so the page tries a mailto link; the launcher's refusal then
  // leads to the panel.
  launcher_.canLaunchAnswer = false;
  auto& p = page();
  // The blanks around the summary are there to be trimmed: the message body checked at the end has
  // "Summary: Crash on start".
  fillForm(" Crash on start ");
  click(p.prepareButton());
  click(*findButton(*waitForDialog("support-include-logs"), "Include Logs"));
  Gtk::Widget* panel = waitForDialog("support-fallback");
  ASSERT_NE(panel, nullptr);
  const auto texts = textsOf(*panel);
  EXPECT_TRUE(contains(texts, "Unable to open email composer"));
  EXPECT_TRUE(contains(texts,
                       "No email app could be opened automatically. Send the following "
                       "information to:"));
  EXPECT_NE(findButton(*panel, "Show support-logs.zip"), nullptr);

  std::vector<SupportCopyRow*> rows;
  // The rows come in tree order, which the table below relies on: the address first, then the
  // message body.
  findAll(*panel, rows);
  ASSERT_EQ(rows.size(), 2u);
  struct Expected {
    const char* name;
    const char* message;
  } expected[] = {{"support address", "Copied support address"},
                  {"message body", "Copied message body"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(rows[i]->name(), expected[i].name);
    EXPECT_EQ(rows[i]->tooltip().message(), std::string("Copy ") + expected[i].name);
    // Clears the message of the previous row, so that what is showing after the click comes from
    // this one.
    overlay_->messages().clear();
    click(rows[i]->copyButton());
    ASSERT_TRUE(overlay_->messages().isShowing());
    EXPECT_EQ(overlay_->messages().current()->text, expected[i].message);
    // Compares with the row's own label: what is copied has to be what the user sees. The call
    // waits for the clipboard's owner to answer.
    EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), rows[i]->textLabel().get_text());
  }
  EXPECT_EQ(rows[0]->textLabel().get_text(), "help@velvarine.test");
  const std::string body = rows[1]->textLabel().get_text();
  // Checks just the beginning, since what follows the summary line depends on the description and
  // the metadata.
  EXPECT_EQ(body.rfind("Support Type: Bug Report\nSupport Address: help@velvarine.test\n\n"
                       "Summary: Crash on start\n",
                       0),
            0u);
}

}  // namespace
}  // namespace vv::test
