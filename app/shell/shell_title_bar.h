#pragma once
// The shell's title bar, in the theme's inverse primary colour: the main-menu button, the page
// title, the page's own trailing action (the reset-all-settings button on Settings), and Back and
// Forward. Tooltips carry the current shortcut hints and follow changes of the shortcuts.
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/theme/app_theme.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/icon/material_icon.h"
#include "base/scheduler.h"

namespace vv {

class ShellTitleBar : public Gtk::Box {
 public:
  // `shortcuts` (may be null: tooltips without hints) must outlive the bar.
  ShellTitleBar(const KeyboardShortcutsController* shortcuts, TooltipTheme tooltipTheme,
                Scheduler& scheduler);
  ~ShellTitleBar() override;

  void setTitle(const std::string& title);
  void setBackEnabled(bool enabled) { back_.set_sensitive(enabled); }
  void setForwardEnabled(bool enabled) { forward_.set_sensitive(enabled); }
  // Places `action` (managed; the bar owns it) before Back and Forward, shown only while
  // `destination` is the current root (the reset-all-settings button on Settings).
  void addPageAction(int destination, Gtk::Widget& action);
  // Shows the page actions of `destination` and hides the others.
  void showPageActionsFor(int destination);
  // The page action shown now, or null.
  Gtk::Widget* visiblePageAction() const;

  // The magnifying-glass toggle, shown while something on screen can be magnified; filled and
  // selected while the glass is on. Its hint is the PDF book's shortcut, else the web view's.
  void setMagnifyingGlass(bool visible, bool on, bool forPdf);
  Gtk::Button& magnifyingGlassButton() { return magnifier_; }
  const MaterialIcon& magnifyingGlassIcon() const { return magnifierIcon_; }
  AutoDismissTooltip& magnifyingGlassTooltip() { return *magnifierTip_; }

  // The PDF navigation button, shown while an available book is on screen.
  void setPdfNavigationVisible(bool visible) { pdfNavigation_.set_visible(visible); }
  Gtk::Button& pdfNavigationButton() { return pdfNavigation_; }
  AutoDismissTooltip& pdfNavigationTooltip() { return *pdfNavigationTip_; }

  // The web navigation button, shown while the web page on screen reports its navigation.
  void setWebViewNavigationVisible(bool visible) { webNavigation_.set_visible(visible); }
  Gtk::Button& webViewNavigationButton() { return webNavigation_; }
  AutoDismissTooltip& webViewNavigationTooltip() { return *webNavigationTip_; }

  Gtk::Button& menuButton() { return menu_; }
  Gtk::Button& backButton() { return back_; }
  Gtk::Button& forwardButton() { return forward_; }
  const Gtk::Label& titleLabel() const { return title_; }
  AutoDismissTooltip& backTooltip() { return *backTip_; }
  AutoDismissTooltip& forwardTooltip() { return *forwardTip_; }
  AutoDismissTooltip& menuTooltip() { return *menuTip_; }

 private:
  void refreshHints();

  const KeyboardShortcutsController* shortcuts_;
  Gtk::Button menu_;
  MaterialIcon menuIcon_;
  Gtk::Label title_;
  Gtk::Box trailing_;
  std::vector<std::pair<int, Gtk::Widget*>> pageActions_;
  int destination_ = 0;
  Gtk::Button magnifier_;
  MaterialIcon magnifierIcon_;
  bool magnifierForPdf_ = true;
  Gtk::Button pdfNavigation_;
  MaterialIcon pdfNavigationIcon_;
  Gtk::Button webNavigation_;
  MaterialIcon webNavigationIcon_;
  Gtk::Button back_;
  MaterialIcon backIcon_;
  Gtk::Button forward_;
  MaterialIcon forwardIcon_;
  std::unique_ptr<AutoDismissTooltip> menuTip_;
  std::unique_ptr<AutoDismissTooltip> magnifierTip_;
  std::unique_ptr<AutoDismissTooltip> pdfNavigationTip_;
  std::unique_ptr<AutoDismissTooltip> webNavigationTip_;
  std::unique_ptr<AutoDismissTooltip> backTip_;
  std::unique_ptr<AutoDismissTooltip> forwardTip_;
  sigc::connection shortcutsConnection_;
};

}  // namespace vv
