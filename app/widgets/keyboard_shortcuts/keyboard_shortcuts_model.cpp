/*
 * Turns the shortcuts controller's state into plain values for the dialog, the recorder and the
 * update notice. A search is reduced to section rows and to a key; the key tells the expansion
 * state when a different search has begun. For a recording, `judgeShortcutCandidate` decides
 * whether a combination may be saved, and `recordShortcut` then makes the changes without judging
 * again, so the verdict has to come first. Apart from the run-wide set of expanded sections, the
 * free functions keep no state: they ask the controller on each call, so results go stale once
 * shortcuts change.
 */
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_model.h"

#include <algorithm>
#include <memory>

#include "app/controllers/search/list_text_filter.h"
#include "app/shortcuts/logical_key.h"
#include "app/shortcuts/reserved_for_text.h"

namespace vv {
namespace {

bool contains(const std::vector<AppShortcut>& shortcuts, const AppShortcut& shortcut) {
  return std::find(shortcuts.begin(), shortcuts.end(), shortcut) != shortcuts.end();
}

// Takes the list by value, so the caller's copy stays as it was. Every equal entry goes, and a
// shortcut that is not in the list leaves it unchanged.
std::vector<AppShortcut> without(std::vector<AppShortcut> shortcuts, const AppShortcut& shortcut) {
  shortcuts.erase(std::remove(shortcuts.begin(), shortcuts.end(), shortcut), shortcuts.end());
  return shortcuts;
}

// Blank text gives an empty string. Otherwise both searches find a character: "  copy " has first
// = 2 and last = 5, so 4 characters are kept.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\n\r\f\v");
  return text.substr(first, last - first + 1);
}

std::string joinedLabels(const std::vector<AppAction>& actions) {
  std::string text;
  for (const AppAction action : actions) {
    if (!text.empty()) text += ", ";
    text += action.label();
  }
  return text;
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference that
// `ShortcutsDialogExpansion` holds by default stays valid across dialogs.
KeyboardShortcutsDialogSessionState& KeyboardShortcutsDialogSessionState::instance() {
  static KeyboardShortcutsDialogSessionState state;
  return state;
}

void KeyboardShortcutsDialogSessionState::expand(const std::set<AppActionSection::Value>& sections) {
  _expandedSections.insert(sections.begin(), sections.end());
}

void KeyboardShortcutsDialogSessionState::setExpanded(AppActionSection section, bool expanded) {
  if (expanded) {
    _expandedSections.insert(section);
  } else {
    _expandedSections.erase(section);
  }
}

// The prefixes keep a typed name apart from a captured combination with the same label. Trimming
// means that a trailing space does not count as a new search, which would reopen collapsed
// sections.
std::optional<std::string> ShortcutsDialogSearch::key() const {
  if (shortcut) return "shortcut:" + shortcut->label();
  if (byShortcut) return std::nullopt;
  const std::string query = trimmed(text);
  if (query.empty()) return std::nullopt;
  return "name:" + query;
}

std::vector<ShortcutsDialogSectionRows> shortcutsDialogRows(
    const KeyboardShortcutsController& controller, const ShortcutsDialogSearch& search) {
  const std::string query = trimmed(search.text);
  std::vector<ShortcutsDialogSectionRows> rows;
  for (const AppActionSection section : AppActionSection::values()) {
    ShortcutsDialogSectionRows entry{section, {}};
    for (const AppAction action : AppAction::values()) {
      if (action.section() != section) continue;
      bool shown = false;
      if (search.shortcut) {
        shown = contains(controller.allShortcutsFor(action), *search.shortcut);
      } else if (search.byShortcut) {
        // Shortcut mode with nothing captured yet: every action stays listed, and any text left
        // from a name search is ignored.
        shown = true;
      } else {
        shown = searchTextMatches(action.label(), query);
      }
      if (shown) entry.actions.push_back(action);
    }
    if (!entry.actions.empty()) rows.push_back(std::move(entry));
  }
  return rows;
}

// Zero exactly when `rows` is empty, given rows from `shortcutsDialogRows`, which never returns a
// section without actions.
int shortcutsDialogMatchCount(const std::vector<ShortcutsDialogSectionRows>& rows) {
  int count = 0;
  for (const auto& entry : rows) count += static_cast<int>(entry.actions.size());
  return count;
}

// The second text belongs to a name search, since shortcut mode without a captured combination
// lists every action.
std::string shortcutsDialogEmptyText(const ShortcutsDialogSearch& search) {
  if (search.shortcut) return search.shortcut->label() + " is not used by any action.";
  return "No shortcut name matches your search.";
}

void ShortcutsDialogExpansion::syncSearchKey(const std::optional<std::string>& key) {
  // Rebuilds with an unchanged search must keep the sections the user collapsed. Any other key,
  // such as "name:cop" after "name:copy", or none when the search ends, starts afresh.
  if (key == searchKey_) return;
  searchKey_ = key;
  collapsedDuringSearch_.clear();
}

bool ShortcutsDialogExpansion::isExpanded(AppActionSection section) const {
  if (!searchKey_) return session_.expandedSections().contains(section);
  return !collapsedDuringSearch_.contains(section);
}

// During a search the run-wide set is not touched, so ending the search brings back the sections
// that were open before it.
void ShortcutsDialogExpansion::setExpanded(AppActionSection section, bool expanded) {
  if (!searchKey_) {
    session_.setExpanded(section, expanded);
  } else if (expanded) {
    collapsedDuringSearch_.erase(section);
  } else {
    collapsedDuringSearch_.insert(section);
  }
}

ShortcutsSectionWarnings shortcutsSectionWarnings(const KeyboardShortcutsController& controller,
                                                  const std::vector<AppAction>& actions) {
  ShortcutsSectionWarnings warnings;
  for (const AppAction action : actions) {
    for (const AppShortcut& shortcut : controller.shortcutsFor(action)) {
      if (!controller.conflictsFor(action, shortcut).empty()) warnings.conflicts = true;
    }
    if (!controller.suppressedShortcutsFor(action).empty()) warnings.suppressed = true;
  }
  return warnings;
}

std::vector<ShortcutChip> shortcutChipsFor(const KeyboardShortcutsController& controller,
                                           AppAction action,
                                           const std::optional<AppShortcut>& searched) {
  std::vector<ShortcutChip> chips;
  auto add = [&](ShortcutChip::Kind kind, const AppShortcut& shortcut, std::string tooltip,
                 bool conflicting) {
    // `searched` marks a chip of any kind, but only when a combination was given and equals this
    // one.
    chips.push_back(ShortcutChip{kind, shortcut, std::move(tooltip), conflicting,
                                 searched && *searched == shortcut});
  };
  for (const AppShortcut& shortcut : controller.shortcutsFor(action)) {
    const std::vector<AppAction> conflicts = controller.conflictsFor(action, shortcut);
    if (conflicts.empty()) {
      add(ShortcutChip::Kind::working, shortcut, "Change Shortcut", false);
    } else {
      add(ShortcutChip::Kind::working, shortcut, "Also used by " + joinedLabels(conflicts), true);
    }
  }
  for (const AppShortcut& shortcut : controller.suppressedShortcutsFor(action)) {
    // The action that now has it built in.
    std::string holder;
    // Finds the first action, in catalogue order, with this combination built in. Its section must
    // overlap this action's section; the same combination in a section that does not overlap is
    // passed over.
    for (const AppAction other : AppAction::values()) {
      if (other != action && contains(other.lockedShortcuts(), shortcut) &&
          other.section().overlaps(action.section())) {
        holder = other.label();
        break;
      }
    }
    add(ShortcutChip::Kind::suppressed, shortcut,
        "Now reserved for " + holder + "; it no longer works here.", false);
  }
  for (const AppShortcut& shortcut : action.lockedShortcuts()) {
    add(ShortcutChip::Kind::locked, shortcut,
        contains(action.viewerShortcuts(), shortcut)
            ? "Handled by the PDF viewer while it has the focus; it cannot be changed."
            : "Built in; it cannot be changed.",
        false);
  }
  return chips;
}

Future<Unit> removeShortcut(KeyboardShortcutsController& controller, AppAction action,
                            const AppShortcut& shortcut) {
  return controller.setShortcuts(action, without(controller.shortcutsFor(action), shortcut));
}

Future<Unit> recordShortcut(KeyboardShortcutsController& controller, AppAction action,
                            const AppShortcut& shortcut,
                            const std::optional<AppShortcut>& replaced) {
  // The conflicts are listed now, but each step reads its action's shortcuts only when it runs, so
  // it works on the list as it is then. The steps hold the controller by reference, so it must
  // outlive the sequence.
  std::vector<std::function<Future<Unit>()>> steps;
  for (const AppAction other : controller.conflictsFor(action, shortcut)) {
    steps.push_back([&controller, other, shortcut] {
      return controller.setShortcuts(other, without(controller.shortcutsFor(other), shortcut));
    });
  }
  // The action's own list is read only once the others have given the combination up.
  steps.push_back([&controller, action, shortcut, replaced] {
    std::vector<AppShortcut> shortcuts = controller.shortcutsFor(action);
    // Replacing keeps the position: with Ctrl+A, Ctrl+B stored, recording Ctrl+K over Ctrl+A
    // stores Ctrl+K, Ctrl+B. If `replaced` is no longer in the list, the new shortcut is appended.
    auto place = replaced ? std::find(shortcuts.begin(), shortcuts.end(), *replaced)
                          : shortcuts.end();
    if (place != shortcuts.end()) {
      *place = shortcut;
    } else {
      shortcuts.push_back(shortcut);
    }
    return controller.setShortcuts(action, shortcuts);
  });
  return inSequence(std::move(steps));
}

std::optional<std::string> shortcutRefusalFor(const AppShortcut& shortcut) {
  const LogicalKey key = shortcut.key();
  // Checked before the modifiers, so these keys are refused even when combined: Ctrl+Enter gets
  // this message.
  if (key == LogicalKeys::escape || key == LogicalKeys::tab || key == LogicalKeys::enter ||
      key == LogicalKeys::numpadEnter) {
    return "Tab, Enter and Escape cannot be used in shortcuts.";
  }
  // Shift is not counted as a modifier here, so Shift+K is refused, while F1 to F24 pass on their
  // own.
  if (!shortcut.meta() && !shortcut.control() && !shortcut.alt()) {
    bool functionKey = false;
    for (int number = 1; number <= 24; ++number) functionKey |= key == LogicalKeys::f(number);
    if (!functionKey) return "Hold at least one of Ctrl or Alt with the key.";
  }
  return std::nullopt;
}

ShortcutRecorderVerdict judgeShortcutCandidate(const KeyboardShortcutsController& controller,
                                               AppAction action,
                                               const std::optional<AppShortcut>& candidate,
                                               const std::optional<AppShortcut>& replaced) {
  ShortcutRecorderVerdict verdict;
  // Without a candidate the default verdict stands: nothing to save and no message.
  if (!candidate) return verdict;
  verdict.refusal = shortcutRefusalFor(*candidate);
  // A refused combination is not checked for conflicts, so its verdict names none and the label
  // stays "Save".
  if (!verdict.refusal) verdict.conflicts = controller.conflictsFor(action, *candidate);
  for (const AppAction other : verdict.conflicts) {
    // One built-in use is enough to block saving, because `recordShortcut` can only rewrite the
    // working shortcuts of the other action.
    if (contains(other.lockedShortcuts(), *candidate)) {
      verdict.lockedConflict = other;
      break;
    }
  }
  // Recording the same combination over itself is allowed; finding it anywhere else in the
  // action's shortcuts blocks saving.
  verdict.alreadyPresent = !(replaced && *replaced == *candidate) &&
                           contains(controller.allShortcutsFor(action), *candidate);
  verdict.canSave = !verdict.refusal && !verdict.lockedConflict && !verdict.alreadyPresent;
  if (!verdict.conflicts.empty()) verdict.saveLabel = "Reassign";

  // Only the first matching reason is shown, with those that block saving ahead of the rest. The
  // last two messages are mere notes: when they appear, `canSave` is true.
  if (verdict.refusal) {
    verdict.message = verdict.refusal;
    verdict.messageIsError = true;
  } else if (verdict.alreadyPresent) {
    verdict.message = action.label() + " already has this shortcut.";
    verdict.messageIsError = true;
  } else if (verdict.lockedConflict) {
    verdict.message = "Used by " + verdict.lockedConflict->label() + ", where it cannot be changed.";
    verdict.messageIsError = true;
  } else if (!verdict.conflicts.empty()) {
    verdict.message = "Used by " + joinedLabels(verdict.conflicts) + ": it will be removed from there.";
  } else if (isReservedForText(*candidate)) {
    verdict.message = "It will not work while a text field has the focus.";
  }
  return verdict;
}

std::string describeShortcutUpdateNotice(const ShortcutUpdateNotice& notice) {
  const std::string shortcut = notice.shortcut().label();
  // In a blocked notice `action` has lost the combination to `otherAction`; otherwise
  // `otherAction` keeps it and `action` goes without its new default.
  if (notice.blocked()) {
    return shortcut + " is now reserved for " + notice.otherAction().label() +
           ", so it no longer runs " + notice.action().label() + ".";
  }
  return notice.action().label() + " now uses " + shortcut + " by default, but you gave it to " +
         notice.otherAction().label() + ", which keeps it.";
}

// Being a set, the result holds a section once however many notices touch it, and it has the type
// that `showKeyboardShortcutsDialog` takes for the sections to open.
std::set<AppActionSection::Value> sectionsOfNotices(
    const std::vector<ShortcutUpdateNotice>& notices) {
  std::set<AppActionSection::Value> sections;
  for (const ShortcutUpdateNotice& notice : notices) {
    sections.insert(notice.otherAction().section());
    sections.insert(notice.action().section());
  }
  return sections;
}

}  // namespace vv
