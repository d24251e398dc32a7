/*
 * Runs the support form from input to result. Edits in the two text fields go to
 * updateSendState(), which enables the button only while canSend() holds. A click goes through
 * send(), which asks about the log files if the switch is on, then prepare(), which calls the
 * e-mail service, and showResult(), which picks the dialog for the returned status. `preparing_`
 * blocks a second request in the meantime. Callbacks that may come after the page is gone hold a
 * weak pointer to `alive_` and check it before they use `this`.
 */
#include "app/pages/support/support_page.h"

#include <glibmm/main.h>
#include <gtkmm/clipboard.h>

#include "app/pages/support/support_dialogs.h"
#include "app/pages/support/support_page_style.h"
#include "app/services/log/app_log_service.h"
#include "app/services/support_email/support_email_text.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/route_overlay.h"
#include "base/error_text.h"

namespace vv {
namespace {

// The order in which the buttons are packed. The enum values also index `typeButtons_`, so they
// must stay within 0 to 2, and handleTab() relies on 0, 1 and 2 being bug report, feature request
// and other.
constexpr SupportRequestType kTypes[] = {
    SupportRequestType::bugReport, SupportRequestType::featureRequest, SupportRequestType::other};

Gtk::Label* wrappedLabel(const std::string& text, const char* textClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_max_width_chars(1);
  label->get_style_context()->add_class(textClass);
  return label;
}

}  // namespace

SupportPage::SupportPage(SupportEmailService& service, bool isActive,
                         std::function<bool()> onExitFocus)
    : service_(service), isActive_(isActive), onExitFocus_(std::move(onExitFocus)) {
  get_style_context()->add_class(css::kPage);
  nameScrollArea(*this, "Contact Support");
  set_policy(Gtk::POLICY_AUTOMATIC,
             Gtk::POLICY_AUTOMATIC);  // a narrow window scrolls the form sideways
  buildForm();
  connectTabOrder();
  // Needs the stack children that buildForm() adds. Both text fields are empty at this point, so
  // the button starts out insensitive.
  updateSendState();
  show_all_children();
}

// Pending callbacks see the flag as false while the members are being destroyed, and can no longer
// lock the pointer afterwards. The idle handler captures a bare `this` without such a check, so it
// has to be disconnected here.
SupportPage::~SupportPage() {
  *alive_ = false;
  focusAttempt_.disconnect();
}

// The labels share a minimum width of 120 and are right-aligned, so that the fields start at the
// same edge. `topAligned` keeps the label near the first line of a tall field instead of at its
// middle.
Gtk::Widget& SupportPage::formRow(const char* text, Gtk::Widget& field, bool topAligned) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_size_request(120, -1);
  label->set_xalign(1);
  label->get_style_context()->add_class("title-small");
  if (topAligned) {
    label->set_valign(Gtk::ALIGN_START);
    label->set_margin_top(8);
  } else {
    label->set_valign(Gtk::ALIGN_CENTER);
  }
  row->pack_start(*label, false, false);
  // Screen readers find the field labelled by its row's label.
  label->set_mnemonic_widget(field);
  row->pack_start(field, true, true);
  return *row;
}

void SupportPage::buildForm() {
  column_.set_margin_start(24);
  column_.set_margin_end(24);
  column_.set_margin_top(24);
  column_.set_margin_bottom(24);
  bin_.add(column_);
  bin_.set_valign(Gtk::ALIGN_START);
  add(bin_);

  column_.pack_start(*wrappedLabel("Contact Support", "headline-small"), false, false);
  column_.pack_start(
      *wrappedLabel("Use this form to prepare a bug report, feature request, or any other support "
                    "message. Fill in Summary and Description, choose the Support Type, and "
                    "prepare your request for the support team.",
                    "body-medium"),
      false, false);

  card_.get_style_context()->add_class(css::kCard);
  addSupportPageStyle(card_, "support-card");
  column_.pack_start(card_, false, false);

  sendTo_.set_text(service_.supportAddress);
  sendTo_.set_selectable(true);
  sendTo_.set_can_focus(false);  // not a stop in the form's keyboard order
  sendTo_.set_xalign(0);
  card_.pack_start(formRow("Send To:", sendTo_), false, false);

  typeRow_.get_style_context()->add_class(css::kSegmented);
  typeRow_.set_halign(Gtk::ALIGN_START);
  for (SupportRequestType type : kTypes) {
    Gtk::Button& button = typeButton(type);
    button.set_label(supportRequestTypeLabel(type));
    button.signal_clicked().connect([this, type] { selectType(type); });
    typeRow_.pack_start(button, false, false);
  }
  // Marks the default type as selected, so that the buttons match `requestType_` before the first
  // click.
  selectType(requestType_);
  card_.pack_start(formRow("Support Type:", typeRow_), false, false);

  includeLogs_.set_active(true);
  includeLogs_.get_accessible()->set_name("Include Log Files");
  includeLogs_.set_halign(Gtk::ALIGN_START);
  includeLogs_.set_valign(Gtk::ALIGN_CENTER);
  card_.pack_start(formRow("Include Log Files:", includeLogs_), false, false);

  // The row's label is tied to the panel around the entry, not to the entry, which therefore
  // carries a name of its own. The same goes for the description.
  summary_.get_accessible()->set_name("Support request summary");
  summary_.signal_changed().connect([this] { updateSendState(); });
  // The keyboard's action is "next": Enter moves on to the description.
  summary_.signal_activate().connect([this] { description_.grab_focus(); });
  summaryPanel_ = std::make_unique<TypingPanelField>(summary_, summary_);
  card_.pack_start(formRow("Summary:", *summaryPanel_), false, false);

  description_.get_accessible()->set_name("Support request description");
  description_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  // Tab has to leave the field for the keyboard order to work; otherwise it would insert a tab
  // character.
  description_.set_accepts_tab(false);
  description_.get_buffer()->signal_changed().connect([this] { updateSendState(); });
  // The border is drawn on the scroller, but the focus goes to the text view inside it, so the
  // scroller's "focused" class is switched by hand. Returning false lets the event go on.
  description_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    descriptionScroller_.get_style_context()->add_class("focused");
    return false;
  });
  description_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    descriptionScroller_.get_style_context()->remove_class("focused");
    return false;
  });
  addSupportPageStyle(descriptionScroller_, "support-description");
  descriptionScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(descriptionScroller_, "Description");
  descriptionScroller_.add(description_);
  // Six to twelve lines of text.
  {
    // Measures one line in the text view's current font. With a line of 20 pixels the field starts
    // at 120, grows with the text to 240 and then scrolls. This is done once, so a later font
    // change does not adjust the limits.
    auto layout = description_.create_pango_layout("Ag");
    int width = 0, lineHeight = 0;
    layout->get_pixel_size(width, lineHeight);
    descriptionScroller_.set_min_content_height(6 * lineHeight);
    descriptionScroller_.set_max_content_height(12 * lineHeight);
    descriptionScroller_.set_propagate_natural_height(true);
  }
  descriptionPanel_ = std::make_unique<TypingPanelField>(descriptionScroller_, description_);
  card_.pack_start(formRow("Description:", *descriptionPanel_, true), false, false);

  prepareContent_.add(prepareLabel_, "label");
  prepareSpinner_.set_size_request(16, 16);
  prepareContent_.add(prepareSpinner_, "progress");
  prepareContent_.set_homogeneous(false);
  prepare_.add(prepareContent_);
  prepare_.get_style_context()->add_class(css::kFilled);
  prepare_.set_halign(Gtk::ALIGN_END);
  prepare_.signal_clicked().connect([this] { send(); });
  prepareTooltip_ = std::make_unique<AutoDismissTooltip>(
      prepare_, "Prepare the message to be shared with the support team.");
  card_.pack_start(prepare_, false, false);
}

// The form shows the types and the switch above the text fields, so GTK's own order would visit
// them first. These handlers run before the default ones (the `false` argument) and lead from the
// button back up to the types. Summary and Description keep GTK's order.
void SupportPage::connectTabOrder() {
  for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{
           &prepare_, &typeButtons_[0], &typeButtons_[1], &typeButtons_[2], &includeLogs_}) {
    widget->signal_key_press_event().connect(
        [this, widget](GdkEventKey* event) { return handleTab(*widget, event); }, false);
  }
}

// Returns true when the key has been dealt with, which stops GTK from moving the focus a second
// time. From Feature Request, Tab goes to Other and Shift+Tab to Bug Report.
bool SupportPage::handleTab(Gtk::Widget& from, GdkEventKey* event) {
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab ||
                   event->keyval == GDK_KEY_ISO_Left_Tab;
  if (!tab) return false;
  // Shift+Tab can arrive as a key value of its own or as Tab with the shift state set.
  const bool backwards =
      event->keyval == GDK_KEY_ISO_Left_Tab || (event->state & GDK_SHIFT_MASK) != 0;
  auto move = [](Gtk::Widget& to) {
    to.grab_focus();
    return true;
  };
  Gtk::Widget& bug = typeButtons_[0];
  Gtk::Widget& feature = typeButtons_[1];
  Gtk::Widget& other = typeButtons_[2];
  // Going backwards from the button is left to GTK.
  if (&from == &prepare_) return backwards ? false : move(bug);
  if (&from == &bug) return move(backwards ? static_cast<Gtk::Widget&>(prepare_) : feature);
  if (&from == &feature) return move(backwards ? bug : other);
  if (&from == &other) return move(backwards ? feature : static_cast<Gtk::Widget&>(includeLogs_));
  if (&from == &includeLogs_) {
    if (backwards) return move(other);
    // If the hub did not take the focus, or no callback is set, GTK handles the key as usual.
    return onExitFocus_ ? onExitFocus_() : false;
  }
  return false;
}

void SupportPage::on_map() {
  Gtk::ScrolledWindow::on_map();
  scheduleSummaryFocusIfActive();
}

void SupportPage::setActive(bool active) {
  // Without this return, a repeated setActive(true) would pull the focus back to the summary while
  // the user is in another field.
  if (active == isActive_) return;
  isActive_ = active;
  if (active) scheduleSummaryFocusIfActive();
}

// Drops a pending attempt first, so that at most one handler is waiting. Whether the page is
// active and mapped is checked when the handler runs, since either can change before then.
void SupportPage::scheduleSummaryFocusIfActive() {
  focusAttempt_.disconnect();
  auto attempts = std::make_shared<int>(0);
  // After the next frame, and once more a frame later if the focus did not arrive.
  focusAttempt_ = Glib::signal_idle().connect(
      [this, attempts] {
        if (!isActive_ || !get_mapped()) return false;
        summary_.grab_focus();
        // True asks for another run. After a first miss the count is 1, so it runs again; after a
        // second it is 2 and the handler ends. Once the focus has arrived, the count is not
        // touched.
        return !summary_.has_focus() && ++*attempts < 2;
      },
      Glib::PRIORITY_LOW);
}

void SupportPage::selectType(SupportRequestType type) {
  requestType_ = type;
  for (SupportRequestType t : kTypes) {
    typeButtons_[static_cast<int>(t)].setChosen(t == type);
    auto style = typeButton(t).get_style_context();
    if (t == type) {
      style->add_class(css::kSelected);
    } else {
      style->remove_class(css::kSelected);
    }
  }
}

std::string SupportPage::descriptionText() const {
  return const_cast<Gtk::TextView&>(description_).get_buffer()->get_text();
}

// Text that trimmedText() reduces to nothing counts as empty, and a running preparation blocks
// sending whatever the fields hold.
bool SupportPage::canSend() const {
  return !trimmedText(summary_.get_text()).empty() && !trimmedText(descriptionText()).empty() &&
         !preparing_;
}

// Has to be called after each change to the fields or to `preparing_`, because the button and the
// spinner do not follow them on their own.
void SupportPage::updateSendState() {
  prepare_.set_sensitive(canSend());
  prepareContent_.set_visible_child(preparing_ ? "progress" : "label");
  if (preparing_) {
    prepareSpinner_.start();
  } else {
    prepareSpinner_.stop();
  }
}

// With the switch on, a "no" in the confirmation ends the attempt; it does not send without the
// logs. For that the user turns the switch off, which skips the question.
void SupportPage::send() {
  if (!canSend()) return;
  if (!includeLogs_.get_active()) {
    prepare();
    return;
  }
  RouteOverlay* overlay = RouteOverlay::maybeOf(*this);
  if (overlay == nullptr) return;
  std::weak_ptr<bool> alive = alive_;
  showIncludeLogsConfirmation(*overlay, [this, alive](bool include) {
    if (auto a = alive.lock(); a && *a && include) prepare();
  });
}

void SupportPage::prepare() {
  // Checked again because the confirmation answers later, when the form may have changed.
  if (!canSend()) return;
  preparing_ = true;
  updateSendState();
  std::weak_ptr<bool> alive = alive_;
  // Both outcomes end here, so the button is released before a dialog appears, after a failure
  // too.
  auto finish = [this, alive](const SupportComposeResult& result) {
    auto a = alive.lock();
    if (!a || !*a) return;
    preparing_ = false;
    updateSendState();
    showResult(result);
  };
  auto onError = [this, alive, finish](std::exception_ptr error) {
    auto a = alive.lock();
    if (!a || !*a) return;
    AppLogService::instance().log("SupportPage: unexpected composeSupportEmail error: " +
                                  errorText(error));
    finish(fallbackResultFromFormValues());
  };
  Future<SupportComposeResult> result;
  // An exception thrown by the call itself is turned into a failed future, so it takes the same
  // way through onError as one that arrives later.
  try {
    result = service_.composeSupportEmail(descriptionText(), includeLogs_.get_active(),
                                          summary_.get_text(), requestType_);
  } catch (...) {
    result = Future<SupportComposeResult>::failed(std::current_exception());
  }
  result.then(finish, onError);
}

// Rebuilds the message from the form when the service failed, so the user can still copy it. No
// attachment path is filled in.
SupportComposeResult SupportPage::fallbackResultFromFormValues() const {
  const std::string summary = trimmedText(summary_.get_text());
  SupportComposeResult result;
  result.status = SupportComposeStatus::fallback;
  result.subject = buildSupportSubject(requestType_, summary);
  result.body =
      buildSupportBody(requestType_, service_.supportAddress, summary,
                       trimmedText(descriptionText()), includeLogs_.get_active(), nullptr);
  return result;
}

void SupportPage::showResult(const SupportComposeResult& result) {
  RouteOverlay* overlay = RouteOverlay::maybeOf(*this);
  if (overlay == nullptr) return;
  std::weak_ptr<bool> alive = alive_;
  SupportDialogActions actions;
  actions.revealAttachment = [this, alive](const std::string& path) {
    if (auto a = alive.lock(); a && *a) revealOrShareAttachment(path);
  };
  // The dialog belongs to the overlay and can outlast the page. Copying then still works, only
  // without the message; revealing the file does nothing.
  actions.copy = [this, alive](const std::string& name, const std::string& text) {
    if (auto a = alive.lock(); a && *a) {
      copy(name, text);
    } else {
      Gtk::Clipboard::get()->set_text(text);
    }
  };
  switch (result.status) {
    case SupportComposeStatus::composerLaunchedVerifyAttachment:
      showManualAttachDialog(*overlay, result, true, actions);
      break;
    case SupportComposeStatus::mailtoManualAttach:
      showManualAttachDialog(*overlay, result, false, actions);
      break;
    case SupportComposeStatus::fallback:
      showFallbackPanel(*overlay, service_.supportAddress, result, actions);
      break;
  }
}

// Passes the page's rectangle as the origin, or a 1 by 1 one at 0,0 while the page has no real
// size or window. Only a failure is reported to the user.
void SupportPage::revealOrShareAttachment(const std::string& path) {
  SupportShareOrigin origin{0, 0, 1, 1};
  if (get_allocated_width() > 1 && get_allocated_height() > 1 && get_window()) {
    int rootX = 0, rootY = 0;
    get_window()->get_origin(rootX, rootY);
    const Gtk::Allocation a = get_allocation();
    origin = {double(rootX + a.get_x()), double(rootY + a.get_y()), double(a.get_width()),
              double(a.get_height())};
  }
  std::weak_ptr<bool> alive = alive_;
  service_.revealOrShareAttachment(path, origin).then([this, alive](bool opened) {
    if (auto a = alive.lock(); a && *a && !opened) showMessage("Could not open the log file.");
  });
}

void SupportPage::copy(const std::string& name, const std::string& text) {
  Gtk::Clipboard::get()->set_text(text);
  showMessage("Copied " + name);
}

// Without an overlay the message is dropped; copy() has filled the clipboard by then.
void SupportPage::showMessage(const std::string& text) {
  if (RouteOverlay* overlay = RouteOverlay::maybeOf(*this)) {
    overlay->messages().showMessage({text, "", {}, Millis(4000)});
  }
}

}  // namespace vv
