#pragma once
// What the keyboard shortcuts dialog, the shortcut recorder and the update notice show and do,
// worked out from the shortcuts controller without any widget: the sections and rows a search
// leaves, which sections are expanded, the chips of a row, the recorder's verdict on a candidate,
// the notice lines, and the changes a recording stores. UI thread only.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/controllers/shortcuts/shortcut_update_notice.h"
#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_action_section.h"
#include "app/shortcuts/app_shortcut.h"
#include "base/future.h"

namespace vv {

// The sections expanded in the dialog while no search is active; kept for the whole run (not
// stored), so closing and reopening the dialog shows the same sections open.
class KeyboardShortcutsDialogSessionState {
 public:
  static KeyboardShortcutsDialogSessionState& instance();

  std::set<AppActionSection::Value> expandedSections() const { return _expandedSections; }
  void expand(const std::set<AppActionSection::Value>& sections);
  void setExpanded(AppActionSection section, bool expanded);
  // Forgets everything (tests start from a fresh run).
  void clear() { _expandedSections.clear(); }

 private:
  std::set<AppActionSection::Value> _expandedSections;
};

// What the dialog is searching for.
struct ShortcutsDialogSearch {
  std::string text{};
  bool byShortcut = false;
  std::optional<AppShortcut> shortcut{};  // the captured combination, in shortcut mode

  // "shortcut:<label>" with a captured combination; "name:<trimmed text>" outside shortcut mode
  // when the text is not blank; otherwise none.
  std::optional<std::string> key() const;
};

struct ShortcutsDialogSectionRows {
  AppActionSection section;
  std::vector<AppAction> actions;
};

// The sections (in display order) with the actions (in catalogue order) the search leaves shown;
// sections without one are left out.
std::vector<ShortcutsDialogSectionRows> shortcutsDialogRows(
    const KeyboardShortcutsController& controller, const ShortcutsDialogSearch& search);
// How many actions the search leaves shown.
int shortcutsDialogMatchCount(const std::vector<ShortcutsDialogSectionRows>& rows);
// The text that replaces an empty list.
std::string shortcutsDialogEmptyText(const ShortcutsDialogSearch& search);

// Which sections show their rows. Without a search the run-wide set decides (and keeps the
// user's choice); during a search every section is open unless the user collapsed it during this
// search, which a new search key forgets.
class ShortcutsDialogExpansion {
 public:
  explicit ShortcutsDialogExpansion(
      KeyboardShortcutsDialogSessionState& session = KeyboardShortcutsDialogSessionState::instance())
      : session_(session) {}

  // Call before each build with the search as it is now.
  void syncSearchKey(const std::optional<std::string>& key);
  bool isExpanded(AppActionSection section) const;
  void setExpanded(AppActionSection section, bool expanded);

 private:
  KeyboardShortcutsDialogSessionState& session_;
  std::optional<std::string> searchKey_;
  std::set<AppActionSection::Value> collapsedDuringSearch_;
};

// The warnings of a section header over its shown actions.
struct ShortcutsSectionWarnings {
  bool conflicts = false;   // a working shortcut is also used by another action
  bool suppressed = false;  // a stored shortcut no longer works
};
ShortcutsSectionWarnings shortcutsSectionWarnings(const KeyboardShortcutsController& controller,
                                                  const std::vector<AppAction>& actions);

// One chip of an action row.
struct ShortcutChip {
  enum class Kind { working, suppressed, locked };
  Kind kind = Kind::working;
  AppShortcut shortcut;
  std::string tooltip;
  bool conflicting = false;  // a working shortcut that another action also uses
  bool searched = false;     // equals the searched combination
};
// The chips in row order: working, suppressed, built-in. None at all: the row shows "None".
std::vector<ShortcutChip> shortcutChipsFor(const KeyboardShortcutsController& controller,
                                           AppAction action,
                                           const std::optional<AppShortcut>& searched);

// Stores `action`'s working shortcuts without `shortcut` (the chip's delete button; for a
// suppressed shortcut this leaves out every suppressed one).
Future<Unit> removeShortcut(KeyboardShortcutsController& controller, AppAction action,
                            const AppShortcut& shortcut);
// Takes `shortcut` from every action it conflicts with, one store after the other, then gives it
// to `action` in place of `replaced` (or appended).
Future<Unit> recordShortcut(KeyboardShortcutsController& controller, AppAction action,
                            const AppShortcut& shortcut,
                            const std::optional<AppShortcut>& replaced);

// Why a combination cannot be a shortcut at all, or none.
std::optional<std::string> shortcutRefusalFor(const AppShortcut& shortcut);

// The recorder's judgement of a candidate for `action`, replacing `replaced` (none: adding).
struct ShortcutRecorderVerdict {
  std::optional<std::string> refusal;
  std::vector<AppAction> conflicts;
  std::optional<AppAction> lockedConflict;
  bool alreadyPresent = false;
  bool canSave = false;
  std::optional<std::string> message;
  bool messageIsError = false;
  // "Save", or "Reassign" when saving takes the combination from other actions.
  std::string saveLabel = "Save";
};
ShortcutRecorderVerdict judgeShortcutCandidate(const KeyboardShortcutsController& controller,
                                               AppAction action,
                                               const std::optional<AppShortcut>& candidate,
                                               const std::optional<AppShortcut>& replaced);

// The notice's line for one collision.
std::string describeShortcutUpdateNotice(const ShortcutUpdateNotice& notice);
// The sections of both actions of every notice.
std::set<AppActionSection::Value> sectionsOfNotices(
    const std::vector<ShortcutUpdateNotice>& notices);

}  // namespace vv
