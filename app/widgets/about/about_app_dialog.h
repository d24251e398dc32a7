#pragma once
// The About dialog: the program's name, version and the page of earlier versions, with two tabs,
// "License" (the terms of use and the program's licence) and "Libraries" (every linked library's
// licences, searchable). Shown once at a time; while open it answers the libraries-search
// shortcut. AboutAppButton opens it from the title bar. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shortcuts/focus_request.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/about/about_texts.h"
#include "app/widgets/search_field/app_search_field.h"
#include "base/future.h"

namespace vv {

class AppActionHandlers;
class KeyboardShortcutsController;
class UrlLauncher;
class UpdateNoticeController;
class UpdateAvailableInsert;
class UpdateAvailableInsertOverlay;

inline constexpr const char* kAboutAppDialogName = "about";

// What the dialog needs from above.
struct AboutAppDialogContext {
  std::shared_ptr<UrlLauncher> urlLauncher;  // opens the previous-versions page
  // The update notice shown in the header as well (none: no notice).
  UpdateNoticeController* updateNotice = nullptr;
  // Loaders (none: the installed data); tests give their own.
  std::function<Future<std::pair<std::string, std::string>>()> loadLegalTexts;
  std::function<Future<std::vector<LicenseEntry>>()> loadLicenses;
};

// A legal text in its small markup (see parseLegalText).
class LegalText : public Gtk::Box {
 public:
  explicit LegalText(const std::string& text);
};

// The "Libraries" tab.
class AboutLibrariesTab : public Gtk::Stack {
 public:
  AboutLibrariesTab(std::function<Future<std::vector<LicenseEntry>>()> load,
                    FocusRequest& focusRequest);
  ~AboutLibrariesTab() override;

  AppSearchField* searchField() { return searchField_.get(); }
  // The package rows' names as shown, and the package open now (none: the list).
  std::vector<std::string> shownPackages() const;
  const std::optional<std::string>& selectedPackage() const { return selected_; }
  void selectPackage(const std::optional<std::string>& package);
  Gtk::Widget* rowFor(const std::string& package) const;
  Gtk::Button* backButton() { return back_; }
  Gtk::Label& message() { return message_; }
  // The paragraphs of the open package as shown.
  std::vector<std::string> shownParagraphs() const;

 private:
  void loaded(const Future<std::vector<LicenseEntry>>& result);
  void rebuildList();
  void buildPackage();
  void handleSearchFocusRequest();

  FocusRequest& focusRequest_;
  PackageLicenses packages_;
  std::optional<std::string> selected_;
  Gtk::Label message_;
  Gtk::Box listPage_;
  std::unique_ptr<AppSearchField> searchField_;
  Gtk::ScrolledWindow listScroller_;
  Gtk::Box list_;
  Gtk::Label noMatch_;
  Gtk::Box packagePage_;
  Gtk::Button* back_ = nullptr;
  Gtk::Label packageTitle_;
  Gtk::ScrolledWindow packageScroller_;
  Gtk::Box* paragraphs_ = nullptr;
  std::vector<std::pair<std::string, Gtk::Widget*>> rows_;
  std::vector<std::unique_ptr<AutoDismissTooltip>> tooltips_;
  sigc::connection focusConnection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class AboutAppDialog : public Gtk::Box {
 public:
  AboutAppDialog(AboutAppDialogContext context, std::function<void()> close);
  ~AboutAppDialog() override;

  Gtk::Label& versionLabel() { return version_; }
  Gtk::Button& licenseTabButton() { return licenseTab_; }
  Gtk::Button& librariesTabButton() { return librariesTab_; }
  Gtk::Stack& tabs() { return tabs_; }
  AboutLibrariesTab& libraries() { return *libraries_; }
  Gtk::Button& closeButton() { return *close_; }
  Gtk::Button* previousVersionsButton() { return previousVersions_; }
  bool compact() const { return compact_; }
  UpdateAvailableInsert* updateInsert();
  // The License tab's content once loaded (none while loading or after a failure).
  Gtk::Label& licenseMessage() { return licenseMessage_; }
  FocusRequest& librariesSearchRequest() { return searchRequest_; }

  void showTab(const std::string& name);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void buildHeader();
  void openPreviousVersions();

  AboutAppDialogContext context_;
  std::function<void()> closeDialog_;
  FocusRequest searchRequest_;
  bool compact_ = false;
  Gtk::Box header_;
  Gtk::Label version_;
  Gtk::Button* close_ = nullptr;
  Gtk::Button* previousVersions_ = nullptr;
  Gtk::Button* previousVersionsIcon_ = nullptr;
  std::unique_ptr<UpdateAvailableInsertOverlay> headerOverlay_;
  Gtk::Box tabBar_;
  Gtk::Button licenseTab_;
  Gtk::Button librariesTab_;
  Gtk::Stack tabs_;
  Gtk::Stack licensePage_;
  Gtk::Label licenseMessage_;
  std::unique_ptr<AboutLibrariesTab> libraries_;
  std::vector<std::unique_ptr<AutoDismissTooltip>> tooltips_;
  std::unique_ptr<AppActionHandlers> handlers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Shows the dialog over the root overlay above `anchor`, unless it is already showing; completes
// when it closes.
Future<Unit> showAboutAppDialog(Gtk::Widget& anchor, AboutAppDialogContext context);
bool isAboutAppDialogShowing();

// The title bar's information button: "About Velvarine" with the shortcut hint; opens the dialog.
class AboutAppButton : public Gtk::Button {
 public:
  AboutAppButton(const KeyboardShortcutsController* shortcuts, AboutAppDialogContext context);
  ~AboutAppButton() override;

  const AutoDismissTooltip& tooltip() const { return *tooltip_; }

 private:
  AboutAppDialogContext context_;
  std::unique_ptr<AutoDismissTooltip> tooltip_;
};

}  // namespace vv
