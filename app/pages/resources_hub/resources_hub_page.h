#pragma once
// ResourcesHubPage (root destination 8): the resources menu (an overflow rail) on the left, a
// 1-pixel divider, and the content of the selected entry on the right. All ten content panels
// stay alive in a stack, so a book keeps its page and a web page its state while another entry
// is shown. The shell builds the page once and hands it later inputs through `setInputs`; the
// page reports the user's choices through `onSubDestinationChanged`.
//
// "Open Logs Folder" (entry 8) is an action: it is in the menu only while its setting is on, its
// shortcut answers from every destination then, and choosing it keeps the current entry.
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/separator.h>
#include <gtkmm/stack.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/pages/pdf_viewer_visibility_scope.h"
#include "app/pages/resources_hub/resources_hub_session_state.h"
#include "base/future.h"
#include "base/change_notifier.h"
#include "app/pages/resources_hub/resources_hub_page_inputs.h"
#include "app/theme/app_theme.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/widgets/overflow_rail/overflow_navigation_rail.h"

namespace vv {

class PdfDownloadService;

// What the web panel of one web-backed entry is built with.
struct ResourcesWebPanelInputs {
  const ResourcesSubDestination* entry = nullptr;
  int webDestinationIndex = 0;
  int generation = 0;
  ValueNotifier<bool>* isActive = nullptr;  // owned by the page
  ValueNotifier<int>* generationNotifier =
      nullptr;  // the generation as it changes; owned by the page
  std::function<void(const WebViewDestinationNavigationState&)> onWebViewNavigationStateChanged;
  std::function<void()> onReturn;  // none without the shell's return callback
};

// The services and builders of the page, bound by the application root. Every builder returns a
// new managed widget; an absent builder leaves a plain panel titled with the entry.
struct ResourcesHubPageDependencies {
  ResourcesMenuSettingsController* resourcesMenuSettings = nullptr;  // none: setting off
  const KeyboardShortcutsController* shortcuts = nullptr;            // none: no hints
  TooltipTheme tooltipTheme;
  Scheduler* scheduler = nullptr;               // none: Scheduler::instance()
  ResourcesHubSessionState* session = nullptr;  // none: the process-wide one
  WebViewCoverService* webViewCover = nullptr;  // none: the process-wide no-op one
  // Opens the logs folder, true on success; none: the log service.
  std::function<Future<bool>()> openLogsFolder;

  // The download status icon around a book's icon while it has no cached file.
  std::function<Gtk::Widget*(Gtk::Widget& icon, PdfDownloadService& service)>
      downloadStatusIconBuilder;
  // The download status page of a book without a cached file.
  std::function<Gtk::Widget*(const ResourcesSubDestination& entry, PdfDownloadService& service)>
      downloadStatusPageBuilder;
  // `pdfPageBuilder`: the page of a cached book, told by `visibility` whether it is on screen.
  std::function<Gtk::Widget*(const std::string& cachedPath, const ResourcesSubDestination& entry,
                             PdfViewerVisibilityScope& visibility)>
      pdfPageBuilder;
  std::function<Gtk::Widget*(const ResourcesWebPanelInputs& inputs)> webPageBuilder;
  // The support page, told whether it is active and how to focus its menu entry.
  std::function<Gtk::Widget*(ValueNotifier<bool>& isActive,
                             std::function<bool()> focusSupportMenuButton)>
      supportPageBuilder;
};

class ResourcesHubPage : public Gtk::Box, public ResourcesHubPageView {
 public:
  static constexpr const char* kUnableToOpenLogsFolder = "Unable to open the logs folder.";
  static constexpr const char* kToggleKey = "resources-hub-rail-toggle";

  ResourcesHubPage(ResourcesHubPageInputs inputs, ResourcesHubPageDependencies dependencies);
  ~ResourcesHubPage() override;

  void setInputs(const ResourcesHubPageInputs& inputs) override;

  int selectedSubDestinationIndex() const { return _selectedSubDestinationIndex; }
  int effectiveSelectedSubDestinationIndex() const;
  bool isSecondaryMenuExpanded() const { return _isSecondaryMenuExpanded; }

  OverflowNavigationRail& menu() { return *_rail; }
  // The area the magnifying glass may cover.
  Gtk::Stack& contentArea() { return _panels; }
  Gtk::Widget& panel(int index) { return *_panelBoxes.at(index); }
  // Whether the panel of `index` is the active one (web, PDF and support panels).
  bool isPanelActive(int index) const;
  // The resources entry shown at rail position `position`.
  int entryAtRailPosition(int position) const { return _railEntries.at(position); }
  std::optional<int> railPositionOf(int index) const;

  // `_focusSupportSecondaryMenuButton`: focuses the support entry of the menu when it is known.
  bool focusSupportSecondaryMenuButton();

 private:
  void _selectSubDestination(int index);
  void _openLogsFolder();
  void _toggleSecondaryMenuExpanded();
  void _onRailSelected(int position);

  bool _showOpenLogsFolder() const;
  bool _isHubCurrentRoot() const;
  OverflowNavigationRailConfig _railConfig();
  void _rebuildRail();
  void _buildPanel(int index);
  void _refreshPdfPanel(int index);
  void _refreshActivePanels();
  void _updateHandlers();
  void _subscribeToDownloads();
  PdfDownloadService* _serviceFor(int index) const;

  ResourcesHubPageInputs _inputs;
  ResourcesHubPageDependencies _deps;
  ResourcesHubSessionState& _session;
  int _selectedSubDestinationIndex;
  bool _isSecondaryMenuExpanded;
  Gtk::Widget* _supportFocusNode = nullptr;  // reported by the menu

  Gtk::Box _row;
  OverflowNavigationRail* _rail = nullptr;  // managed by _row
  Gtk::Separator _divider;
  Gtk::Stack _panels;
  std::array<Gtk::Box*, 10> _panelBoxes{};  // managed by _panels
  std::array<std::optional<std::string>, 10> _pdfPanelPaths{};
  std::array<std::unique_ptr<PdfViewerVisibilityScope>, 10> _pdfVisibility{};
  std::array<std::unique_ptr<ValueNotifier<bool>>, 10> _panelActive{};
  std::array<std::unique_ptr<ValueNotifier<int>>, 10> _panelGeneration{};
  std::vector<int> _railEntries;

  AppActionHandlers _outerHandlers;                   // openLogsFolder, also while hidden
  std::unique_ptr<AppActionHandlers> _innerHandlers;  // collapse and expand the menu
  sigc::connection _settingsConnection;
  sigc::connection _shortcutsConnection;
  sigc::connection _activeRootConnection;
  sigc::connection _handbookConnection;
  sigc::connection _userManualConnection;
  PdfDownloadService* _subscribedHandbook = nullptr;
  PdfDownloadService* _subscribedUserManual = nullptr;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vv
