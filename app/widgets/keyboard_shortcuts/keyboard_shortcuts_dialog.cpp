/*
 * Shows the application's actions by section with their shortcuts as chips, and lets the user
 * search, record, remove and restore them. Changes of the controller, the search or the expansion
 * lead to _build(), which discards the list and makes new headers and rows from the current state.
 * Those widgets hold no state worth keeping: they call back into the dialog or the controller and
 * register a focus key, by which the rebuilt list finds the focused control again. A search goes
 * either by text or by a captured key combination, and while the dialog waits for one, a node
 * around the search row takes the keys.
 */
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_dialog.h"

#include <atk/atk.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/window.h>

#include "app/controllers/search/gtk/highlighted_text.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/shortcuts/gtk/gdk_key_ids.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/confirmation_dialog.h"
#include "app/toolkit/route_overlay.h"
#include "app/toolkit/route_placement.h"
#include "app/widgets/icon/icon_button.h"
#include "app/widgets/keyboard_shortcuts/shortcut_recorder_dialog.h"
#include "app/widgets/keyboard_shortcuts/shortcut_row_layout.h"

namespace vv {
namespace {

constexpr char32_t kExpandAllIcon = 0xE5D7;
constexpr char32_t kCollapseAllIcon = 0xE5D6;
constexpr char32_t kRestoreIcon = 0xE8BA;
constexpr char32_t kCloseIcon = 0xE5CD;
constexpr char32_t kKeyboardIcon = 0xE312;
constexpr char32_t kExpandedIcon = 0xE5CF;
constexpr char32_t kCollapsedIcon = 0xE5CC;
constexpr char32_t kConflictIcon = 0xF083;
constexpr char32_t kSuppressedIcon = 0xF08C;
constexpr char32_t kLockIcon = 0xE899;
constexpr char32_t kAddIcon = 0xE145;

// A chip matching the searched combination, and the mode toggle while on.
constexpr const char* kMatchedClass = "matched";
constexpr const char* kPrimaryContainerClass = "primary-container";
constexpr const char* kSectionHeaderClass = "shortcuts-section-header";
constexpr const char* kChipPressClass = "chip-press";
constexpr const char* kShortcutChipClass = "shortcut-chip";

void addClass(Gtk::Widget& widget, const std::string& name) {
  widget.get_style_context()->add_class(name);
}

void addTextRole(Gtk::Widget& widget, TextRole role) {
  addClass(widget, std::string(textRoleCssClass(role)));
}

// Lets plain Escape leave the search by shortcut, while Escape with a modifier can still be
// captured as a combination.
bool noModifier(const KeyboardModifiers& modifiers) {
  return !modifiers.meta && !modifiers.control && !modifiers.alt && !modifiers.shift;
}

MaterialIcon* icon(char32_t codePoint, int size, const char* colourClass = nullptr) {
  auto* glyph = Gtk::make_managed<MaterialIcon>(codePoint, size);
  glyph->set_valign(Gtk::ALIGN_CENTER);
  if (colourClass != nullptr) addClass(*glyph, colourClass);
  return glyph;
}

}  // namespace

// ---- Section header ----------------------------------------------------------------------------

ShortcutsSectionHeader::ShortcutsSectionHeader(KeyboardShortcutsDialog& dialog,
                                               AppActionSection section,
                                               const std::vector<AppAction>& actions,
                                               bool expanded,
                                               std::function<void(bool)> onExpansionChanged)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      section_(section),
      expanded_(expanded),
      onExpansionChanged_(std::move(onExpansionChanged)),
      content_(Gtk::ORIENTATION_HORIZONTAL, 8),
      chevron_(expanded ? kExpandedIcon : kCollapsedIcon, 24),
      title_(section.title()),
      count_("(" + std::to_string(actions.size()) + ")") {
  addClass(*this, kSectionHeaderClass);
  toggle_.set_relief(Gtk::RELIEF_NONE);
  // A mouse click leaves the keyboard focus where it was; the toggle can still be reached with
  // Tab.
  toggle_.set_focus_on_click(false);
  toggle_.set_hexpand(true);
  addClass(toggle_, kSectionHeaderClass);
  addClass(chevron_, css::kPrimaryText);
  title_.set_xalign(0);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  addTextRole(title_, TextRole::titleSmall);
  addClass(title_, css::kPrimaryText);
  addClass(title_, css::kStrong);
  addTextRole(count_, TextRole::bodyMedium);
  addClass(count_, css::kVariantText);
  content_.pack_start(chevron_, false, false);
  content_.pack_start(title_, false, false);
  content_.pack_start(count_, false, false);
  toggle_.add(content_);
  pack_start(toggle_, true, true);
  // expanded_ is not flipped here. The callback gets the wanted state, and the dialog answers with
  // a rebuild that creates a header in that state.
  toggle_.signal_clicked().connect([this] { onExpansionChanged_(!expanded_); });
  toggle_.get_accessible()->set_name(std::string(section.title()));
  toggle_.setExpanded(expanded_);
  // The same form, "header:" and the section's number, is put together in _build() as a fallback
  // for the focus, so the two must change together.
  dialog.setFocusKey(toggle_, "header:" + std::to_string(section_));

  const ShortcutsSectionWarnings warnings =
      shortcutsSectionWarnings(dialog.controller(), actions);
  // The warning icons sit beside the toggle, outside its click area, so each gets an event box of
  // its own. Its window is invisible: it receives the pointer for the tooltip and the click
  // without painting a background over the bar.
  auto warning = [&](char32_t glyph, const std::string& tooltip) {
    auto* box = Gtk::make_managed<Gtk::EventBox>();
    box->set_visible_window(false);
    box->add(*icon(glyph, 22, css::kErrorText));
    box->set_margin_end(8);
    box->get_accessible()->set_name(tooltip);
    dialog.addTooltip(*box, tooltip);
    // The bar is tappable across its whole width.
    box->signal_button_release_event().connect([this](GdkEventButton*) {
      onExpansionChanged_(!expanded_);
      return true;
    });
    pack_start(*box, false, false);
    return box;
  };
  if (warnings.conflicts) {
    conflictWarning_ = warning(kConflictIcon, "Some shortcuts are also used by other actions");
  }
  if (warnings.suppressed) {
    suppressedWarning_ = warning(kSuppressedIcon, "Some shortcuts no longer work");
  }
  show_all();
}

// ---- Action row ----------------------------------------------------------------------------

ShortcutsActionRow::ShortcutsActionRow(KeyboardShortcutsDialog& dialog, AppAction action,
                                       const std::string& highlight,
                                       const std::optional<AppShortcut>& searched)
    : action_(action), chips_(shortcutChipsFor(dialog.controller(), action, searched)) {
  // Builds the row in one go from a snapshot of the action's chips. Nothing here updates a chip
  // later: a change in the controller makes the dialog build a new row.
  set_visible_window(false);
  const std::string id = action.id();

  label_ = Gtk::make_managed<HighlightedText>(action.label(), highlight, dialog.highlightColors());
  label_->set_xalign(0);
  label_->set_line_wrap(true);
  label_->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  addTextRole(*label_, TextRole::bodyLarge);

  auto* chips = Gtk::make_managed<WrapBox>(6);
  chips->set_valign(Gtk::ALIGN_CENTER);
  for (size_t index = 0; index < chips_.size(); ++index) {
    const ShortcutChip& chip = chips_[index];
    const std::string label = chip.shortcut.label();
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto* frame = Gtk::make_managed<Gtk::EventBox>();
    frame->set_visible_window(false);
    frame->add(*body);
    addClass(*body, css::kChip);
    addClass(*body, kShortcutChipClass);
    if (chip.searched) addClass(*body, kMatchedClass);
    Gtk::Button* press = nullptr;
    Gtk::Button* remove = nullptr;
    auto* text = Gtk::make_managed<Gtk::Label>();
    text->set_line_wrap(true);
    text->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    // The label is escaped before tags go around it, since set_markup() would read a "<" or "&" in
    // it as markup. A searched "Ctrl+<" becomes "<b>Ctrl+&lt;</b>".
    const std::string escaped = Glib::Markup::escape_text(label);
    const std::string bold = chip.searched ? "<b>" + escaped + "</b>" : escaped;

    // A working chip holds its text in a button that opens the recorder. The other kinds show a
    // plain label, and as a label has no window to receive the pointer, their tooltip goes on the
    // surrounding event box.
    switch (chip.kind) {
      case ShortcutChip::Kind::working: {
        if (chip.conflicting) body->pack_start(*icon(kConflictIcon, 18, css::kErrorText), false, false);
        text->set_markup(bold);
        press = Gtk::make_managed<Gtk::Button>();
        press->set_relief(Gtk::RELIEF_NONE);
        addClass(*press, kChipPressClass);
        press->add(*text);
        press->get_accessible()->set_name(label);
        press->get_accessible()->set_description(chip.tooltip);
        dialog.addTooltip(*press, chip.tooltip);
        dialog.setFocusKey(*press, "chip:" + id + ":" + label);
        // A copy for the handler, which runs long after the loop's reference `chip` has ended.
        const AppShortcut shortcut = chip.shortcut;
        press->signal_clicked().connect([&dialog, action, shortcut] {
          dialog._record(action, shortcut);
        });
        body->pack_start(*press, false, false);
        break;
      }
      case ShortcutChip::Kind::suppressed: {
        body->pack_start(*icon(kSuppressedIcon, 18, css::kErrorText), false, false);
        text->set_markup("<s>" + bold + "</s>");
        text->get_accessible()->set_description(chip.tooltip);
        body->pack_start(*text, false, false);
        dialog.addTooltip(*frame, chip.tooltip);
        break;
      }
      case ShortcutChip::Kind::locked: {
        body->pack_start(*icon(kLockIcon, 16), false, false);
        text->set_markup(bold);
        text->get_accessible()->set_description(chip.tooltip);
        body->pack_start(*text, false, false);
        dialog.addTooltip(*frame, chip.tooltip);
        break;
      }
    }
    if (chip.kind != ShortcutChip::Kind::locked) {
      remove = dialog.iconButton(kCloseIcon, "Remove Shortcut", true);
      // Replaces the name makeIconButton() took from the tooltip. Several chips in a list share
      // that tooltip, so a screen reader needs the shortcut's label to tell their buttons apart.
      remove->get_accessible()->set_name("Remove Shortcut " + label);
      dialog.setFocusKey(*remove, "remove:" + id + ":" + label);
      const AppShortcut shortcut = chip.shortcut;
      KeyboardShortcutsController& controller = dialog.controller();
      remove->signal_clicked().connect([&controller, action, shortcut] {
        removeShortcut(controller, action, shortcut);
      });
      body->pack_start(*remove, false, false);
    }
    chips->append(*frame);
    // The three lists run parallel to chips_, so an entry is added for each chip even when it is
    // null: the press button is null for suppressed and locked chips, the remove button for locked
    // ones.
    chipWidgets_.push_back(body);
    chipButtons_.push_back(press);
    chipDeleteButtons_.push_back(remove);
  }
  if (chips_.empty()) {
    noneLabel_ = Gtk::make_managed<Gtk::Label>("None");
    addTextRole(*noneLabel_, TextRole::bodyMedium);
    addClass(*noneLabel_, css::kVariantText);
    chips->append(*noneLabel_);
  }

  // Two 40-pixel buttons fill the 80-pixel column.
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  // Aligned to the end, and with the add button packed last, a row without a restore button still
  // has its add button in line with those of the other rows.
  buttons->set_halign(Gtk::ALIGN_END);
  buttons->set_valign(Gtk::ALIGN_CENTER);
  KeyboardShortcutsController& controller = dialog.controller();
  // The button exists just while the action differs from its defaults. Pressing it can thus remove
  // it in the rebuild that follows, and the focus then moves on to the row's add button.
  if (controller.isCustomized(action)) {
    restore_ = dialog.iconButton(kRestoreIcon, "Restore Default Shortcuts", false);
    restore_->get_accessible()->set_name("Restore Default Shortcuts of " + action.label());
    dialog.setFocusKey(*restore_, "restore:" + id);
    restore_->signal_clicked().connect([&controller, action] { controller.resetAction(action); });
    buttons->pack_start(*restore_, false, false);
  }
  if (action.customizable()) {
    add_ = dialog.iconButton(kAddIcon, "Add Shortcut", false);
    add_->get_accessible()->set_name("Add Shortcut to " + action.label());
    dialog.setFocusKey(*add_, "add:" + id);
    add_->signal_clicked().connect([&dialog, action] { dialog._record(action); });
    buttons->pack_start(*add_, false, false);
  }

  auto* layout = Gtk::make_managed<ShortcutRowLayout>(*label_, *chips, *buttons);
  layout->set_margin_start(12);
  layout->set_margin_end(8);
  layout->set_margin_top(6);
  layout->set_margin_bottom(6);
  add(*layout);
  show_all();
}

// ---- Dialog ----------------------------------------------------------------------------------

KeyboardShortcutsDialog::KeyboardShortcutsDialog(KeyboardShortcutsController& controller,
                                                 std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      controller_(controller),
      close_(std::move(close)),
      header_(Gtk::ORIENTATION_HORIZONTAL, 4),
      title_("Keyboard Shortcuts"),
      searchRow_(Gtk::ORIENTATION_HORIZONTAL, 8),
      listBox_(Gtk::ORIENTATION_VERTICAL, 0),
      emptyText_() {
  set_name(kKeyboardShortcutsDialogName);
  addClass(*this, css::kDialog);
  get_accessible()->set_name("Keyboard Shortcuts");
  _buildHeader();
  _buildSearch();

  addClass(divider_, css::kDivider);
  divider_.set_size_request(-1, 1);
  pack_start(divider_, false, false);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(scroller_, "Keyboard Shortcuts");
  scroller_.set_vexpand(true);
  scroller_.set_propagate_natural_height(false);
  // Lets the list scroll to the control that receives the keyboard focus, so moving with Tab does
  // not lead out of view.
  listBox_.set_focus_vadjustment(scroller_.get_vadjustment());
  scroller_.add(listBox_);
  pack_start(scroller_, true, true);

  emptyText_.set_line_wrap(true);
  emptyText_.set_justify(Gtk::JUSTIFY_CENTER);
  emptyText_.set_valign(Gtk::ALIGN_CENTER);
  emptyText_.set_vexpand(true);
  // Keeps show_all() from revealing this text; _build() alone decides whether it or the list is
  // visible.
  emptyText_.set_no_show_all(true);
  addTextRole(emptyText_, TextRole::bodyLarge);
  addClass(emptyText_, css::kVariantText);
  pack_start(emptyText_, true, true);
  // From here on, new tooltips belong to the list and are dropped at the next rebuild. The header
  // and search tooltips had to be made before this, as expandAllTip_ points to one of them for the
  // dialog's whole life.
  buildingFixed_ = false;

  // The listener comes after the fixed parts because _build() uses the expand-all button, the
  // search field and the scroller without checking them. The first _build() comes after
  // show_all(), which would otherwise show the scroller again for an empty list.
  controllerConnection_ = controller_.addListener([this] { _build(); });
  show_all();
  _syncSearchField();
  _build();
}

KeyboardShortcutsDialog::~KeyboardShortcutsDialog() {
  *alive_ = false;
  // Both callbacks capture `this`, so a change in the controller or a pending idle call must not
  // arrive once the dialog is being destroyed.
  controllerConnection_.disconnect();
  restoreScroll_.disconnect();
  // Tooltips go before the widgets they watch.
  listTooltips_.clear();
  fixedTooltips_.clear();
}

Gtk::Button* KeyboardShortcutsDialog::iconButton(char32_t glyph, const std::string& tooltip,
                                                 bool compact) {
  return makeIconButton(glyph, tooltip, buildingFixed_ ? fixedTooltips_ : listTooltips_, compact);
}

AutoDismissTooltip& KeyboardShortcutsDialog::addTooltip(Gtk::Widget& widget,
                                                        const std::string& message) {
  // The tooltip lives on the heap, so the returned reference survives growth of the vector. It
  // ends when its list is cleared, which for a list tooltip is the next _build().
  auto tooltip = std::make_unique<AutoDismissTooltip>(widget, message);
  AutoDismissTooltip& result = *tooltip;
  (buildingFixed_ ? fixedTooltips_ : listTooltips_).push_back(std::move(tooltip));
  return result;
}

// Names a control so that _build() can find its successor. Controls of the header and search rows
// are given no key here, which is how _build() knows to leave the focus alone when it is on one of
// them.
void KeyboardShortcutsDialog::setFocusKey(Gtk::Widget& widget, std::string key) {
  focusKeys_[&widget] = std::move(key);
}

void KeyboardShortcutsDialog::_buildHeader() {
  title_.set_xalign(0);
  title_.set_hexpand(true);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  addTextRole(title_, TextRole::headlineSmall);
  header_.pack_start(title_, true, true);

  expandAllButton_ = iconButton(kExpandAllIcon, "Expand All", false);
  // The cast relies on makeIconButton() adding the MaterialIcon as the button's direct child;
  // _build() later uses the pointer without a null check.
  expandAllIcon_ = dynamic_cast<MaterialIcon*>(expandAllButton_->get_child());
  // Must be read before the next iconButton() call, which appends another tooltip and would make
  // back() the wrong one.
  expandAllTip_ = fixedTooltips_.back().get();
  expandAllButton_->signal_clicked().connect([this] { _toggleAll(); });
  resetAllButton_ = iconButton(kRestoreIcon, "Reset All Shortcuts", false);
  resetAllButton_->signal_clicked().connect([this] { _confirmResetAll(); });
  closeButton_ = iconButton(kCloseIcon, "Close", false);
  closeButton_->signal_clicked().connect([this] {
    if (close_) close_();
  });
  for (Gtk::Button* button : {expandAllButton_, resetAllButton_, closeButton_}) {
    header_.pack_start(*button, false, false);
  }
  pack_start(header_, false, false);
}

void KeyboardShortcutsDialog::_buildSearch() {
  AppSearchFieldOptions options;
  options.hintText = "Search shortcut names";
  options.onChanged = [this](const std::string& text) { _onSearchTextChanged(text); };
  options.onClear = [this] { _clearSearch(); };
  options.onTap = [this] { _handleSearchFieldTap(); };
  options.autofocus = true;
  searchField_ = std::make_unique<AppSearchField>(std::move(options));
  searchField_->set_halign(Gtk::ALIGN_FILL);
  searchRow_.pack_start(*searchField_, true, true);

  shortcutModeButton_ = iconButton(kKeyboardIcon, "Search by Shortcut", false);
  shortcutModeIcon_ = dynamic_cast<MaterialIcon*>(shortcutModeButton_->get_child());
  shortcutModeButton_->signal_clicked().connect([this] { _toggleSearchByShortcut(); });
  searchRow_.pack_start(*shortcutModeButton_, false, false);

  // The node that takes the keys while the dialog waits for a combination to search by.
  keyCaptureNode_.set_visible_window(false);
  // Focusable only while waiting, so it is no Tab stop otherwise.
  keyCaptureNode_.set_can_focus(false);
  keyCaptureNode_.add_events(Gdk::KEY_PRESS_MASK | Gdk::KEY_RELEASE_MASK);
  keyCaptureNode_.get_accessible()->set_name("Press the keys to search for");
  keyCaptureNode_.add(searchRow_);
  // The false argument connects the handler ahead of the default one, so a key it reports as
  // handled goes no further.
  keyCaptureNode_.signal_key_press_event().connect(
      [this](GdkEventKey* event) { return _handleSearchKeyEvent(event); }, false);
  keyCaptureNode_.signal_key_release_event().connect(
      [this](GdkEventKey* event) {
        // The result is dropped on purpose: the call runs the release through the same repeats_
        // that the key presses use, whether or not the dialog is waiting.
        keyEventFromGdk(*event, repeats_);
        return waitingForKeys_;
      },
      false);
  // Focus that moves elsewhere ends the waiting; returning false lets GTK finish its own focus
  // handling.
  keyCaptureNode_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    _handleKeyCaptureFocusChange(false);
    return false;
  });
  pack_start(keyCaptureNode_, false, false);
}

ShortcutsSectionHeader* KeyboardShortcutsDialog::headerFor(AppActionSection section) const {
  const auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second;
}

// Null when the search hides the action, and also when its section is collapsed, since rows are
// made for expanded sections only. The pointer is valid until the next _build().
ShortcutsActionRow* KeyboardShortcutsDialog::rowFor(AppAction action) const {
  const auto it = rows_.find(action);
  return it == rows_.end() ? nullptr : it->second;
}

void KeyboardShortcutsDialog::on_style_updated() {
  Gtk::Box::on_style_updated();
  const SearchHighlightColors colors = searchHighlightColorsOf(*this);
  // Style updates are frequent and a rebuild is costly, so unchanged colours stop here. During
  // construction the colours are stored without a rebuild, because the widgets _build() needs may
  // not exist yet; the first build then picks them up.
  if (colors == highlightColors_) return;
  highlightColors_ = colors;
  if (!buildingFixed_) _build();
}

void KeyboardShortcutsDialog::_syncSearchKey() { expansion_.syncSearchKey(search_.key()); }

bool KeyboardShortcutsDialog::_isExpanded(AppActionSection section) const {
  return expansion_.isExpanded(section);
}

void KeyboardShortcutsDialog::_setExpanded(AppActionSection section, bool expanded) {
  expansion_.setExpanded(section, expanded);
  _build();
}

void KeyboardShortcutsDialog::_build() {
  // Where the keyboard focus is, by name, so it can come back to the rebuilt control.
  std::optional<std::string> focusKey;
  // Null while the dialog is not yet in a window, as in the first build from the constructor;
  // there is then no focus to restore. The focus key and the scroll position must both be read
  // before the old list is taken down.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (window != nullptr) {
    const auto it = focusKeys_.find(window->get_focus());
    if (it != focusKeys_.end()) focusKey = it->second;
  }
  const double scroll = scroller_.get_vadjustment()->get_value();

  // Comes first because the _isExpanded() calls below read expansion_, which has to know the
  // current search by then.
  _syncSearchKey();
  shown_ = shortcutsDialogRows(controller_, search_);

  // Tooltips go before the widgets they watch, and the maps are emptied because their raw pointers
  // are about to dangle.
  listTooltips_.clear();
  focusKeys_.clear();
  headers_.clear();
  rows_.clear();
  for (Gtk::Widget* child : listBox_.get_children()) {
    listBox_.remove(*child);
    delete child;
  }

  // A text search highlights the action names. A search by shortcut marks the matching chips
  // instead, through search_.shortcut.
  const std::string highlight = search_.byShortcut ? "" : search_.text;
  for (const ShortcutsDialogSectionRows& entry : shown_) {
    const AppActionSection section = entry.section;
    const bool expanded = _isExpanded(section);
    auto* header = Gtk::make_managed<ShortcutsSectionHeader>(
        *this, section, entry.actions, expanded,
        [this, section](bool open) { _setExpanded(section, open); });
    listBox_.pack_start(*header, false, false);
    headers_[section] = header;
    if (!expanded) continue;
    for (const AppAction action : entry.actions) {
      auto* row = Gtk::make_managed<ShortcutsActionRow>(*this, action, highlight, search_.shortcut);
      listBox_.pack_start(*row, false, false);
      rows_[action] = row;
    }
  }
  listBox_.show_all();

  const bool empty = shown_.empty();
  // Exactly one of the two is visible, and both expand to fill the same space below the divider.
  scroller_.set_visible(!empty);
  emptyText_.set_visible(empty);
  if (empty) emptyText_.set_text(shortcutsDialogEmptyText(search_));

  // Header buttons.
  bool allExpanded = !shown_.empty();
  for (const auto& entry : shown_) allExpanded = allExpanded && _isExpanded(entry.section);
  expandAllIcon_->setCodePoint(allExpanded ? kCollapseAllIcon : kExpandAllIcon);
  const std::string expandText = allExpanded ? "Collapse All" : "Expand All";
  expandAllTip_->setMessage(expandText);
  expandAllButton_->get_accessible()->set_name(expandText);
  expandAllButton_->set_sensitive(!shown_.empty());
  resetAllButton_->set_sensitive(!controller_.isAtFactoryDefaults());
  searchField_->setResultCount(shortcutsDialogMatchCount(shown_));

  // The same scroll position, once the new list has its size.
  restoreScroll_.disconnect();
  // The adjustment clamps the value to its range: a position of 500 in a new list 600 high with
  // 400 visible ends at 200. Returning false makes the call run once, and the stored connection
  // lets the next rebuild or the destructor cancel it.
  restoreScroll_ = Glib::signal_idle().connect(
      [this, scroll] {
        scroller_.get_vadjustment()->set_value(scroll);
        return false;
      },
      Glib::PRIORITY_HIGH_IDLE + 20);

  // The focus was not on a keyed control, so it stays where it is, for instance in the search
  // field while the user types.
  if (!focusKey) return;
  // The same control, else the row's add button or its section's header.
  auto actionOf = [](const std::string& key) -> std::optional<AppAction> {
    // Takes the id between the first and second colon, or up to the end: in "remove:copy:Ctrl+C"
    // the colons are at 6 and 11, so 4 characters from 7 give "copy". The label may contain
    // colons, an id may not.
    const auto start = key.find(':');
    if (start == std::string::npos) return std::nullopt;
    const auto end = key.find(':', start + 1);
    return AppAction::fromId(key.substr(start + 1, end == std::string::npos ? end : end - start - 1));
  };
  // Tried from the nearest control outwards. After the chip of "remove:copy:Ctrl+C" is gone,
  // "add:copy" is next, then the header of the action's section, which still exists when the row
  // is collapsed. If none is found, the search field takes the focus.
  std::vector<std::string> candidates{*focusKey};
  if (const auto action = actionOf(*focusKey)) {
    candidates.push_back("add:" + action->id());
    candidates.push_back("header:" + std::to_string(action->section()));
  }
  for (const std::string& candidate : candidates) {
    for (const auto& [widget, key] : focusKeys_) {
      if (key == candidate) {
        widget->grab_focus();
        return;
      }
    }
  }
  searchField_->focusField();
}

// Expands the shown sections unless they are all expanded already: with one of three collapsed,
// the first click opens it and the second closes all three. It writes to expansion_ directly
// because _setExpanded() would rebuild the list once per section.
void KeyboardShortcutsDialog::_toggleAll() {
  bool allExpanded = !shown_.empty();
  for (const auto& entry : shown_) allExpanded = allExpanded && _isExpanded(entry.section);
  for (const auto& entry : shown_) expansion_.setExpanded(entry.section, !allExpanded);
  _build();
}

void KeyboardShortcutsDialog::_confirmResetAll() {
  // The answer can come after the dialog is gone. The weak pointer has expired by then, and it is
  // checked before `this` is used to reach the controller.
  std::weak_ptr<bool> alive = alive_;
  showConfirmationDialog(*this, {.title = "Reset all shortcuts?",
                                 .text = "Every action will go back to its default keyboard "
                                         "shortcuts.",
                                 .confirmLabel = "Reset",
                                 .routeName = "reset-all-shortcuts"})
      .then([this, alive](bool reset) {
        if (reset && !alive.expired()) controller_.resetToFactoryDefaults();
      });
}

// Opens the recorder and stores what it returns. `replaced` is the chip's shortcut when a chip was
// pressed and empty when the add button was; a recorder closed without a choice changes nothing.
Future<Unit> KeyboardShortcutsDialog::_record(AppAction action,
                                              std::optional<AppShortcut> replaced) {
  std::weak_ptr<bool> alive = alive_;
  KeyboardShortcutsController* controller = &controller_;
  return showShortcutRecorder(*this, controller_, action, replaced)
      .chain([alive, controller, action, replaced](const std::optional<AppShortcut>& chosen) {
        // The controller outlives the dialog; the change is kept even if the dialog closed.
        if (!chosen) return readyUnit();
        return recordShortcut(*controller, action, *chosen, replaced);
      });
}

// ---- Search ------------------------------------------------------------------------------

void KeyboardShortcutsDialog::_syncSearchField() {
  // Brings the hint, the read-only state and the mode button in line with search_ and
  // waitingForKeys_, so callers change those first. The text of the field is left to them.
  if (search_.byShortcut) {
    searchField_->setHintText(waitingForKeys_ ? "Waiting for keys…" : "Click here, then press keys");
  } else {
    searchField_->setHintText("Search shortcut names");
  }
  searchField_->setReadOnly(search_.byShortcut);
  shortcutModeIcon_->setFilled(search_.byShortcut);
  auto style = shortcutModeButton_->get_style_context();
  if (search_.byShortcut) {
    style->add_class(css::kSelected);
    style->add_class(kPrimaryContainerClass);
  } else {
    style->remove_class(css::kSelected);
    style->remove_class(kPrimaryContainerClass);
  }
}

void KeyboardShortcutsDialog::_onSearchTextChanged(const std::string& text) {
  if (search_.byShortcut) return;  // read-only then; the text shows the captured combination
  search_.text = text;
  _build();
}

// Switching the mode drops both criteria, so nothing from one kind of search filters the other. On
// the way out _syncSearchField() is called here as well, because _stopWaitingForKeys() returns
// early when a combination was already captured.
void KeyboardShortcutsDialog::_toggleSearchByShortcut() {
  search_.byShortcut = !search_.byShortcut;
  search_.shortcut.reset();
  search_.text.clear();
  searchField_->setText("");
  if (search_.byShortcut) {
    _startWaitingForKeys();
  } else {
    _stopWaitingForKeys();
    _syncSearchField();
    _build();
  }
}

void KeyboardShortcutsDialog::_startWaitingForKeys() {
  waitingForKeys_ = true;
  search_.shortcut.reset();
  search_.text.clear();
  searchField_->setText("");
  AppActionDispatcher::setCapturesKeys(keyCaptureNode_, true);
  // GTK gives no focus to a widget that cannot take it, so this precedes grab_focus(). The node
  // has no focus key, so the rebuild below leaves the focus on it.
  keyCaptureNode_.set_can_focus(true);
  keyCaptureNode_.grab_focus();
  _syncSearchField();
  _build();
}

void KeyboardShortcutsDialog::_stopWaitingForKeys() {
  // Also ends the recursion: moving the focus below triggers the node's focus-out handler, which
  // calls this method again. The flag is therefore cleared before the focus is touched.
  if (!waitingForKeys_) return;
  waitingForKeys_ = false;
  AppActionDispatcher::setCapturesKeys(keyCaptureNode_, false);
  // Keyboard users keep their place: the focus moves to the (read-only) field.
  const bool hadFocus = keyCaptureNode_.has_focus();
  keyCaptureNode_.set_can_focus(false);
  if (hadFocus) searchField_->focusField();
  _syncSearchField();
}

void KeyboardShortcutsDialog::_handleSearchFieldTap() {
  if (!search_.byShortcut || search_.shortcut) return;
  // After the press, which gives the field the focus.
  std::weak_ptr<bool> alive = alive_;
  // The conditions are checked again because the mode may have changed, or a combination may have
  // been captured, between the tap and this call.
  Glib::signal_idle().connect_once([this, alive] {
    if (!alive.expired() && search_.byShortcut && !search_.shortcut && !waitingForKeys_) {
      _startWaitingForKeys();
    }
  });
}

void KeyboardShortcutsDialog::_clearSearch() {
  // Clearing a search by shortcut keeps the mode and waits for a new combination; leaving the mode
  // is up to the toggle button or Escape.
  if (search_.byShortcut) {
    _startWaitingForKeys();
    return;
  }
  search_.shortcut.reset();
  search_.text.clear();
  searchField_->setText("");
  _build();
}

bool KeyboardShortcutsDialog::_handleSearchKeyEvent(GdkEventKey* event) {
  // Converted even when the dialog is not waiting, so that repeats_ sees each press that reaches
  // the node and not just the captured ones.
  const KeyEvent key = keyEventFromGdk(*event, repeats_);
  if (!waitingForKeys_) return false;
  if (key.type == KeyEventType::down && key.key == LogicalKeys::escape &&
      noModifier(key.modifiers)) {
    _toggleSearchByShortcut();
    return true;
  }
  if (const auto shortcut = AppShortcut::fromKeyEvent(key)) {
    // Stored before the waiting stops: a tap on the field then finds a combination in place and
    // does not start another wait.
    search_.shortcut = *shortcut;
    searchField_->setText(shortcut->label());
    _stopWaitingForKeys();
    _build();
  }
  // A key that makes no shortcut is swallowed too and the waiting goes on, so Tab, for example,
  // does not move the focus away.
  return true;
}

void KeyboardShortcutsDialog::_handleKeyCaptureFocusChange(bool focused) {
  // Gaining the focus needs no action, because _startWaitingForKeys() sets up the state before it
  // asks for the focus.
  if (!focused) _stopWaitingForKeys();
}

void KeyboardShortcutsDialog::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  Gtk::Widget* toplevel = get_toplevel();
  // Outside a window, get_toplevel() returns the topmost container instead of null, hence the
  // second test. The gesture is dropped with the window it was attached to.
  if (toplevel == nullptr || !toplevel->get_is_toplevel()) {
    press_.reset();
    return;
  }
  // Still the same window, so the existing gesture stays and a press is reported once.
  if (press_ && press_->get_widget() == toplevel) return;
  // Every press in the window, before the pressed control acts: one outside the search row
  // stops waiting for keys.
  press_ = Gtk::GestureMultiPress::create(*toplevel);
  // Button 0 stands for any mouse button; the gesture would otherwise react to the primary one
  // alone.
  press_->set_button(0);
  press_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  press_->signal_pressed().connect([this](int, double x, double y) { _onPress(x, y); });
}

void KeyboardShortcutsDialog::_onPress(double x, double y) {
  if (!waitingForKeys_ || get_toplevel() == nullptr) return;
  int rowX = 0, rowY = 0;
  // The press is in window coordinates, so the row's origin is translated into them. For a row at
  // (20, 80) of 400 by 40, y = 119 is inside and y = 120 is outside. If the translation fails, the
  // waiting goes on.
  if (!searchRow_.translate_coordinates(*get_toplevel(), 0, 0, rowX, rowY)) return;
  const bool inside = x >= rowX && y >= rowY && x < rowX + searchRow_.get_allocated_width() &&
                      y < rowY + searchRow_.get_allocated_height();
  if (!inside) _stopWaitingForKeys();
}

// ---- Showing ------------------------------------------------------------------------------

Future<Unit> showKeyboardShortcutsDialog(Gtk::Widget& anchor,
                                         KeyboardShortcutsController& controller,
                                         const std::set<AppActionSection::Value>& expand) {
  // Done before the dialog is constructed, since its constructor already builds the list, and
  // before the overlay check, so the request is recorded even when no dialog can open.
  KeyboardShortcutsDialogSessionState::instance().expand(expand);
  RouteOverlay* overlay = RouteOverlay::maybeOf(anchor);
  if (overlay == nullptr) return readyUnit();

  // The dialog needs its close callback before push() can create the route, so the callback gets
  // an empty slot that is filled afterwards; until then closing does nothing. The slot is weak, so
  // the dialog does not keep its own route alive.
  auto route = std::make_shared<std::weak_ptr<Route>>();
  auto* dialog = Gtk::make_managed<KeyboardShortcutsDialog>(controller, [route] {
    if (auto open = route->lock()) open->close();
  });
  RouteOptions options = RouteOptions::dialog();
  options.name = kKeyboardShortcutsDialogName;
  options.placement = [](const Rect& area, Size) { return largeDialogPlacement(area); };
  const std::shared_ptr<Route> opened = overlay->push(*dialog, options);
  *route = opened;
  Promise<Unit> promise;
  // The returned future completes when the route closes, whether through the close button or in
  // another way.
  opened->signalClosed().connect([promise] { promise.resolve(Unit{}); });
  return promise.future();
}

}  // namespace vv
