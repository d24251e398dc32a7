#pragma once
// SupportPage: the resources hub's form for a support request. The user writes a summary and a
// description, picks the kind of request and whether to include the log files, and prepares an
// e-mail through SupportEmailService. Afterwards a dialog says what happened: check the attached
// archive, attach it by hand, or copy the address and the body when no mail program opened.
//
// Keyboard order in the form: Summary, Description, Prepare Message, Bug Report, Feature Request,
// Other, Include Log Files; Tab from the switch leaves the page for the hub's "Support" entry
// (`onExitFocus`). The summary takes the focus whenever the page becomes the active sub-page.
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <gtkmm/switch.h>
#include <gtkmm/textview.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "app/services/support_email/support_email_service.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/download_status/max_width_bin.h"
#include "app/widgets/typing_panel/typing_panel_field.h"

namespace vv {

class SupportPage : public Gtk::ScrolledWindow {
 public:
  static constexpr int kMaxWidth = 960;

  // `service` must outlive the page. `onExitFocus` answers whether it moved the focus out.
  explicit SupportPage(SupportEmailService& service = SupportEmailService::instance(),
                       bool isActive = true, std::function<bool()> onExitFocus = {});
  ~SupportPage() override;

  void setActive(bool active);
  bool isActive() const { return isActive_; }
  void setOnExitFocus(std::function<bool()> onExitFocus) { onExitFocus_ = std::move(onExitFocus); }

  bool canSend() const;
  bool isPreparing() const { return preparing_; }
  SupportRequestType requestType() const { return requestType_; }
  bool includeLogs() const { return includeLogs_.get_active(); }

  // The parts, for the hub and for tests.
  Gtk::Entry& summaryField() { return summary_; }
  Gtk::TextView& descriptionField() { return description_; }
  Gtk::Button& prepareButton() { return prepare_; }
  Gtk::Button& typeButton(SupportRequestType type) { return typeButtons_[static_cast<int>(type)]; }
  Gtk::Switch& includeLogsSwitch() { return includeLogs_; }
  Gtk::Label& sendToLabel() { return sendTo_; }

 protected:
  void on_map() override;

 private:
  Gtk::Widget& formRow(const char* label, Gtk::Widget& field, bool topAligned = false);
  void buildForm();
  void connectTabOrder();
  bool handleTab(Gtk::Widget& from, GdkEventKey* event);
  void scheduleSummaryFocusIfActive();
  void selectType(SupportRequestType type);
  void updateSendState();
  void send();
  void prepare();
  void showResult(const SupportComposeResult& result);
  SupportComposeResult fallbackResultFromFormValues() const;
  void revealOrShareAttachment(const std::string& path);
  void copy(const std::string& name, const std::string& text);
  void showMessage(const std::string& text);
  std::string descriptionText() const;

  SupportEmailService& service_;
  bool isActive_;
  std::function<bool()> onExitFocus_;
  SupportRequestType requestType_ = SupportRequestType::bugReport;
  bool preparing_ = false;

  MaxWidthBin bin_{kMaxWidth};
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box card_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label sendTo_;
  Gtk::Box typeRow_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::array<SegmentButton, 3> typeButtons_;
  Gtk::Switch includeLogs_;
  Gtk::Entry summary_;
  std::unique_ptr<TypingPanelField> summaryPanel_;
  Gtk::ScrolledWindow descriptionScroller_;
  Gtk::TextView description_;
  std::unique_ptr<TypingPanelField> descriptionPanel_;
  Gtk::Button prepare_;
  Gtk::Stack prepareContent_;
  Gtk::Label prepareLabel_{"Prepare Message"};
  Gtk::Spinner prepareSpinner_;
  std::unique_ptr<AutoDismissTooltip> prepareTooltip_;

  sigc::connection focusAttempt_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
