#pragma once
// The shell's action handlers (GTK-free), three maps the shell registers as one.

#include <functional>
#include <optional>

#include "app/controllers/pdf/pdf_navigation_tab_id.h"
#include "app/shell/app_shell_state.h"
#include "app/shortcuts/app_action_handlers_state.h"

namespace vv {

struct ShellActionTargets {
  std::function<void()> quit;
  std::function<void()> toggleDarkMode;
  // Closes the main menu when open, then moves the history to the location.
  std::function<void(int location)> navigateFromShortcut;
  std::function<void()> closeMenu;
  std::function<void()> about;  // none: the action is not handled
  // Opens the PDF navigation popover, first switching the book's remembered tab when given.
  std::function<void(std::optional<PdfNavigationTabId> tab)> openPdfNavigation;
  std::function<void()> toggleMagnifyingGlass;
  // Opens the web navigation popover of the web page on screen.
  std::function<void()> openWebViewNavigation;
};

// Registered always.
AppActionHandlerMap _generalActions(AppShellState& state, const ShellActionTargets& targets);
// Empty unless a PDF book is active, its holder is known and its document is available.
AppActionHandlerMap _pdfActions(AppShellState& state, const ShellActionTargets& targets);
// Empty unless an embedded web page reports its navigation (never on this platform): then its
// navigation popover, its magnifying glass, its zoom steps and its paging.
AppActionHandlerMap _webViewActions(AppShellState& state, const ShellActionTargets& targets);
// The union the shell registers.
AppActionHandlerMap shellActions(AppShellState& state, const ShellActionTargets& targets);

}  // namespace vv
