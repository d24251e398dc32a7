#pragma once
// The keyboard shortcuts dialog: every action by section with its working, suppressed and
// built-in shortcuts; adding, changing, removing and restoring shortcuts through the recorder;
// resetting all of them; and a search by name or by pressing a combination. Every change goes to
// the shortcuts controller at once, and the list rebuilds from its notifications, keeping the
// keyboard focus on the same control. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controllers/search/highlighted_markup.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/shortcuts/key_repeat_tracker.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/auto_dismiss_tooltip.h"
#include "app/widgets/icon/material_icon.h"
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_model.h"
#include "app/widgets/search_field/app_search_field.h"
#include "base/future.h"

namespace vv {

inline constexpr const char* kKeyboardShortcutsDialogName = "keyboard-shortcuts";

class KeyboardShortcutsDialog;

// A section's bar: toggles the section's rows; warns about conflicting and dead shortcuts.
class ShortcutsSectionHeader : public Gtk::Box {
 public:
  ShortcutsSectionHeader(KeyboardShortcutsDialog& dialog, AppActionSection section,
                         const std::vector<AppAction>& actions, bool expanded,
                         std::function<void(bool)> onExpansionChanged);

  AppActionSection section() const { return section_; }
  bool expanded() const { return expanded_; }
  Gtk::Button& toggle() { return toggle_; }
  Gtk::Label& title() { return title_; }
  Gtk::Label& count() { return count_; }
  // The warning icons, or null when not shown.
  Gtk::Widget* conflictWarning() { return conflictWarning_; }
  Gtk::Widget* suppressedWarning() { return suppressedWarning_; }

 private:
  AppActionSection section_;
  bool expanded_;
  std::function<void(bool)> onExpansionChanged_;
  ExpanderButton toggle_;
  Gtk::Box content_;
  MaterialIcon chevron_;
  Gtk::Label title_;
  Gtk::Label count_;
  Gtk::Widget* conflictWarning_ = nullptr;
  Gtk::Widget* suppressedWarning_ = nullptr;
};

// One action: its label, its chips and the Restore and Add buttons.
class ShortcutsActionRow : public Gtk::EventBox {
 public:
  ShortcutsActionRow(KeyboardShortcutsDialog& dialog, AppAction action,
                     const std::string& highlight, const std::optional<AppShortcut>& searched);

  AppAction action() const { return action_; }
  const std::vector<ShortcutChip>& chips() const { return chips_; }
  // The chip widgets in order (each with the kind's class), and the "None" text when no chip.
  const std::vector<Gtk::Widget*>& chipWidgets() const { return chipWidgets_; }
  // The press target of a working chip (null for other kinds) and its delete button.
  Gtk::Button* chipButton(size_t index) const { return chipButtons_.at(index); }
  Gtk::Button* chipDeleteButton(size_t index) const { return chipDeleteButtons_.at(index); }
  Gtk::Label* noneLabel() const { return noneLabel_; }
  Gtk::Button* restoreButton() const { return restore_; }
  Gtk::Button* addButton() const { return add_; }
  Gtk::Label& label() { return *label_; }

 private:
  AppAction action_;
  std::vector<ShortcutChip> chips_;
  std::vector<Gtk::Widget*> chipWidgets_;
  std::vector<Gtk::Button*> chipButtons_;
  std::vector<Gtk::Button*> chipDeleteButtons_;
  Gtk::Label* label_ = nullptr;
  Gtk::Label* noneLabel_ = nullptr;
  Gtk::Button* restore_ = nullptr;
  Gtk::Button* add_ = nullptr;
};

class KeyboardShortcutsDialog : public Gtk::Box {
 public:
  // `close` closes the dialog's route.
  KeyboardShortcutsDialog(KeyboardShortcutsController& controller, std::function<void()> close);
  ~KeyboardShortcutsDialog() override;

  KeyboardShortcutsController& controller() { return controller_; }

  AppSearchField& searchField() { return *searchField_; }
  Gtk::Button& shortcutModeButton() { return *shortcutModeButton_; }
  Gtk::Button& expandAllButton() { return *expandAllButton_; }
  Gtk::Button& resetAllButton() { return *resetAllButton_; }
  Gtk::Button& closeButton() { return *closeButton_; }
  Gtk::Widget& keyCaptureNode() { return keyCaptureNode_; }
  Gtk::Label& emptyText() { return emptyText_; }
  Gtk::ScrolledWindow& list() { return scroller_; }

  bool searchByShortcut() const { return search_.byShortcut; }
  bool waitingForKeys() const { return waitingForKeys_; }
  const std::optional<AppShortcut>& searchedShortcut() const { return search_.shortcut; }

  // The built header of a shown section and the row of a shown, expanded action; else null.
  ShortcutsSectionHeader* headerFor(AppActionSection section) const;
  ShortcutsActionRow* rowFor(AppAction action) const;

  // Records a new shortcut for `action` (in place of `replaced`) with the recorder, then stores
  // it; completes when the change is stored or the recorder was cancelled.
  Future<Unit> _record(AppAction action, std::optional<AppShortcut> replaced = std::nullopt);

  // For the rows: an icon button with a tooltip, and a tooltip for any widget that receives
  // crossing events. Both live until the next rebuild.
  Gtk::Button* iconButton(char32_t icon, const std::string& tooltip, bool compact);
  AutoDismissTooltip& addTooltip(Gtk::Widget& widget, const std::string& message);
  // Gives a control of the list a name that survives rebuilds, so the focus can return to it.
  void setFocusKey(Gtk::Widget& widget, std::string key);
  // The highlight of the name search in the current theme.
  SearchHighlightColors highlightColors() const { return highlightColors_; }

 protected:
  void on_style_updated() override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void _buildHeader();
  void _buildSearch();
  void _build();
  void _syncSearchKey();
  bool _isExpanded(AppActionSection section) const;
  void _setExpanded(AppActionSection section, bool expanded);
  void _toggleAll();
  void _confirmResetAll();
  void _toggleSearchByShortcut();
  void _startWaitingForKeys();
  void _stopWaitingForKeys();
  void _handleSearchFieldTap();
  void _clearSearch();
  bool _handleSearchKeyEvent(GdkEventKey* event);
  void _handleKeyCaptureFocusChange(bool focused);
  void _onSearchTextChanged(const std::string& text);
  void _syncSearchField();
  void _onPress(double x, double y);

  KeyboardShortcutsController& controller_;
  std::function<void()> close_;
  ShortcutsDialogExpansion expansion_;
  ShortcutsDialogSearch search_;
  bool waitingForKeys_ = false;
  std::vector<ShortcutsDialogSectionRows> shown_;
  KeyRepeatTracker repeats_;

  Gtk::Box header_;
  Gtk::Label title_;
  Gtk::Button* expandAllButton_ = nullptr;
  Gtk::Button* resetAllButton_ = nullptr;
  Gtk::Button* closeButton_ = nullptr;
  MaterialIcon* expandAllIcon_ = nullptr;
  AutoDismissTooltip* expandAllTip_ = nullptr;
  Gtk::EventBox keyCaptureNode_;
  Gtk::Box searchRow_;
  std::unique_ptr<AppSearchField> searchField_;
  Gtk::Button* shortcutModeButton_ = nullptr;
  MaterialIcon* shortcutModeIcon_ = nullptr;
  Gtk::Box divider_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box listBox_;
  Gtk::Label emptyText_;

  // Tooltips of the fixed controls, and of the list (dropped on every rebuild).
  std::vector<std::unique_ptr<AutoDismissTooltip>> fixedTooltips_;
  std::vector<std::unique_ptr<AutoDismissTooltip>> listTooltips_;
  std::map<AppActionSection::Value, ShortcutsSectionHeader*> headers_;
  std::map<AppAction::Value, ShortcutsActionRow*> rows_;
  std::map<Gtk::Widget*, std::string> focusKeys_;
  SearchHighlightColors highlightColors_;
  bool buildingFixed_ = true;
  sigc::connection controllerConnection_;
  sigc::connection restoreScroll_;
  Glib::RefPtr<Gtk::GestureMultiPress> press_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Shows the dialog over the root overlay above `anchor`, with the sections of `expand` added to
// the run's expanded sections; completes when it closes (at once without a root overlay).
Future<Unit> showKeyboardShortcutsDialog(Gtk::Widget& anchor,
                                         KeyboardShortcutsController& controller,
                                         const std::set<AppActionSection::Value>& expand = {});

}  // namespace vv
