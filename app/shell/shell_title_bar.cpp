/*
 * Lays out the bar's buttons and title once, then changes only visibility, sensitivity, icon state
 * and tooltip text. Page actions of all destinations sit side by side in one trailing box, and the
 * current destination decides which are shown. Tooltip texts are rebuilt in one place,
 * refreshHints, which runs at construction, when the shortcuts change and when the magnifier
 * switches between PDF and web.
 */
#include "app/shell/shell_title_bar.h"

#include "app/theme/css/css_classes.h"

namespace vv {
namespace {

constexpr char32_t kMenuIcon = 0xE5D2;
constexpr char32_t kMagnifierIcon = 0xE402;       // loupe
constexpr char32_t kPdfNavigationIcon = 0xEB91;  // signpost
constexpr char32_t kWebNavigationIcon = 0xEB91;
constexpr char32_t kBackIcon = 0xE5C4;
constexpr char32_t kForwardIcon = 0xE5C8;

// An icon button named for screen readers by what its tooltip says.
void makeIconButton(Gtk::Button& button, MaterialIcon& icon, const char* name, const char* label) {
  // The widget name identifies the button in code and style sheets, while the accessible name is
  // what a screen reader speaks; an icon alone would give it no text.
  button.set_name(name);
  button.get_accessible()->set_name(label);
  button.get_style_context()->add_class(css::kIcon);
  button.set_relief(Gtk::RELIEF_NONE);
  button.set_valign(Gtk::ALIGN_CENTER);
  button.set_can_focus(true);
  button.add(icon);
  icon.show();
}

}  // namespace

ShellTitleBar::ShellTitleBar(const KeyboardShortcutsController* shortcuts,
                             TooltipTheme tooltipTheme, Scheduler& scheduler)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      shortcuts_(shortcuts),
      menuIcon_(kMenuIcon),
      trailing_(Gtk::ORIENTATION_HORIZONTAL, 4),
      magnifierIcon_(kMagnifierIcon),
      pdfNavigationIcon_(kPdfNavigationIcon),
      webNavigationIcon_(kWebNavigationIcon),
      backIcon_(kBackIcon),
      forwardIcon_(kForwardIcon) {
  set_name("title-bar");
  get_style_context()->add_class(css::kTitleBar);

  makeIconButton(menu_, menuIcon_, "main-menu-button", "Main Menu");
  makeIconButton(magnifier_, magnifierIcon_, "magnifying-glass-button", "Magnifying Glass");
  makeIconButton(pdfNavigation_, pdfNavigationIcon_, "pdf-navigation-button", "PDF Navigation");
  makeIconButton(webNavigation_, webNavigationIcon_, "web-navigation-button",
                 "Web View Navigation");
  makeIconButton(back_, backIcon_, "back-button", "Back");
  makeIconButton(forward_, forwardIcon_, "forward-button", "Forward");
  // Back and forward arrows point along the reading direction, so they flip in right-to-left
  // layouts. The other icons are left as they are.
  backIcon_.setMirroredInRtl(true);
  forwardIcon_.setMirroredInRtl(true);

  title_.get_style_context()->add_class(css::kTitle);
  title_.set_xalign(0);
  // An ellipsized label can shrink below the width of its text, so a long title is cut instead of
  // pushing the buttons out of the bar.
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  title_.set_margin_start(12);  // clear of the menu button's focus ring

  pack_start(menu_, Gtk::PACK_SHRINK);
  pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(trailing_, Gtk::PACK_SHRINK);
  pack_start(magnifier_, Gtk::PACK_SHRINK);
  pack_start(pdfNavigation_, Gtk::PACK_SHRINK);
  pack_start(webNavigation_, Gtk::PACK_SHRINK);
  pack_start(back_, Gtk::PACK_SHRINK);
  pack_start(forward_, Gtk::PACK_SHRINK);
  trailing_.set_valign(Gtk::ALIGN_CENTER);
  show_all_children();
  // These three start hidden. The flag keeps a later show_all on the window from revealing them,
  // while set_visible still works. It is set after show_all_children so that this call still
  // reaches the icons inside the buttons.
  pdfNavigation_.set_no_show_all(true);
  pdfNavigation_.hide();
  webNavigation_.set_no_show_all(true);
  webNavigation_.hide();
  magnifier_.set_no_show_all(true);
  magnifier_.hide();

  // The tooltips must all exist before refreshHints runs, since it dereferences them. The menu
  // tooltip is not among those it updates and keeps this text.
  menuTip_ = std::make_unique<AutoDismissTooltip>(menu_, "Main Menu", tooltipTheme, scheduler);
  magnifierTip_ = std::make_unique<AutoDismissTooltip>(magnifier_, "Magnifying Glass",
                                                       tooltipTheme, scheduler);
  pdfNavigationTip_ = std::make_unique<AutoDismissTooltip>(pdfNavigation_, "PDF Navigation",
                                                           tooltipTheme, scheduler);
  webNavigationTip_ = std::make_unique<AutoDismissTooltip>(webNavigation_, "Web View Navigation",
                                                           tooltipTheme, scheduler);
  backTip_ = std::make_unique<AutoDismissTooltip>(back_, "Back", tooltipTheme, scheduler);
  forwardTip_ = std::make_unique<AutoDismissTooltip>(forward_, "Forward", tooltipTheme, scheduler);
  // Without a controller there is nothing to listen to, and the connection stays empty.
  if (shortcuts_ != nullptr) {
    shortcutsConnection_ = const_cast<KeyboardShortcutsController*>(shortcuts_)->addListener(
        [this] { refreshHints(); });
  }
  refreshHints();
}

// The listener captures this, and a sigc connection does not disconnect by itself when destroyed;
// without this call a later shortcut change would reach a bar that is gone.
ShellTitleBar::~ShellTitleBar() { shortcutsConnection_.disconnect(); }

void ShellTitleBar::setTitle(const std::string& title) { title_.set_text(title); }

void ShellTitleBar::addPageAction(int destination, Gtk::Widget& action) {
  pageActions_.emplace_back(destination, &action);
  trailing_.pack_start(action, Gtk::PACK_SHRINK);
  action.set_valign(Gtk::ALIGN_CENTER);
  // Actions may be added before or after the first showPageActionsFor. Until that call the current
  // destination is 0, so an action added for another one starts hidden.
  action.set_visible(destination == destination_);
}

void ShellTitleBar::showPageActionsFor(int destination) {
  destination_ = destination;
  for (auto& [owner, action] : pageActions_) action->set_visible(owner == destination);
}

// If one destination has several actions, all of them are shown, but this returns the one added
// first.
Gtk::Widget* ShellTitleBar::visiblePageAction() const {
  for (const auto& [owner, action] : pageActions_) {
    if (owner == destination_) return action;
  }
  return nullptr;
}

void ShellTitleBar::setMagnifyingGlass(bool visible, bool on, bool forPdf) {
  magnifier_.set_visible(visible);
  magnifierIcon_.setFilled(on);
  if (on) {
    magnifier_.get_style_context()->add_class("selected");
  } else {
    magnifier_.get_style_context()->remove_class("selected");
  }
  // The hint depends only on which kind of content the glass serves, so the tooltips are rebuilt
  // just when that changes. The flag starts as true, so a first call for a PDF rebuilds nothing.
  if (forPdf != magnifierForPdf_) {
    magnifierForPdf_ = forPdf;
    refreshHints();
  }
}

// With no controller the hint is the bare label, for example "Back"; otherwise the controller
// composes the text from the action and the label.
void ShellTitleBar::refreshHints() {
  auto hint = [this](AppAction action, const char* label) {
    return shortcuts_ != nullptr ? shortcuts_->hintFor(action, label) : std::string(label);
  };
  magnifierTip_->setMessage(hint(
      magnifierForPdf_ ? AppAction::pdfMagnifyingGlass : AppAction::webMagnifyingGlass,
      "Magnifying Glass"));
  pdfNavigationTip_->setMessage(hint(AppAction::pdfNavigation, "PDF Navigation"));
  webNavigationTip_->setMessage(hint(AppAction::webViewNavigation, "Web View Navigation"));
  backTip_->setMessage(hint(AppAction::back, "Back"));
  forwardTip_->setMessage(hint(AppAction::forward, "Forward"));
}

}  // namespace vv
