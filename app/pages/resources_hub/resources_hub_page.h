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
#include "app/pages/resources_hub/resources_hub_page_inputs.h"
#include "app/pages/resources_hub/resources_hub_session_state.h"
#include "app/theme/app_theme.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/widgets/overflow_rail/overflow_navigation_rail.h"
#include "base/change_notifier.h"
#include "base/future.h"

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
  WebViewCover* webViewCover = nullptr;  // none: the process-wide one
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
  static constexpr const char* kToggleKey = "resources-hub-rail-toggle";

  ResourcesHubPage(ResourcesHubPageInputs inputs, ResourcesHubPageDependencies dependencies);
  ~ResourcesHubPage() override;

  void setInputs(const ResourcesHubPageInputs& inputs) override;

  int selectedSubDestinationIndex() const { return _selectedSubDestinationIndex; }
  int effectiveSelectedSubDestinationIndex() const;
  bool isSecondaryMenuExpanded() const { return _isSecondaryMenuExpanded; }

  OverflowNavigationRail& menu() { return *rail_; }
  // The area the magnifying glass may cover.
  Gtk::Stack& contentArea() { return panels_; }
  Gtk::Widget* magnifyingGlassArea() override { return &panels_; }
  Gtk::Widget& panel(int index) { return *panelStates_.at(index).box; }
  // Whether the panel of `index` is the active one (web, PDF and support panels).
  bool isPanelActive(int index) const;
  // The resources entry shown at rail position `position`.
  int entryAtRailPosition(int position) const { return railEntries_.at(position); }
  std::optional<int> railPositionOf(int index) const;

 private:
  // Focuses the support entry of the menu when it is known and can take focus.
  bool _focusSupportSecondaryMenuButton();
  void _selectSubDestination(int index);
  void _openLogsFolder();
  void _toggleSecondaryMenuExpanded();
  void onRailSelected(int position);

  bool showOpenLogsFolder_() const;
  bool isHubCurrentRoot() const;
  OverflowNavigationRailConfig railConfig();
  void rebuildRail();
  void _buildPanel(int index);
  void refreshPdfPanel(int index);
  void refreshActivePanels();
  void updateHandlers();
  void subscribeToDownloads();
  PdfDownloadService* serviceFor(int index) const;

  ResourcesHubPageInputs inputs_;
  ResourcesHubPageDependencies deps_;
  ResourcesHubSessionState& session_;
  int _selectedSubDestinationIndex;
  bool _isSecondaryMenuExpanded;
  Gtk::Widget* supportFocusNode_ = nullptr;  // reported by the menu

  Gtk::Box row_;
  OverflowNavigationRail* rail_ = nullptr;  // managed by row_
  Gtk::Separator divider_;
  Gtk::Stack panels_;
  // What the hub keeps of each resources entry's panel.
  struct Panel {
    Gtk::Box* box = nullptr;  // managed by panels_
    ValueNotifier<bool> active{false};
    // A book's panel: the cached file it shows and whether the viewer is on screen.
    std::optional<std::string> pdfPath;
    std::unique_ptr<PdfViewerVisibilityScope> pdfVisibility;
    // A web panel: the page generation, which a reload moves on.
    std::unique_ptr<ValueNotifier<int>> generation;
  };
  std::array<Panel, 10> panelStates_;
  std::vector<int> railEntries_;

  std::unique_ptr<AppActionHandlers> innerHandlers_;  // collapse and expand the menu
  sigc::connection settingsConnection_;
  sigc::connection shortcutsConnection_;
  sigc::connection activeRootConnection_;
  sigc::connection handbookConnection_;
  sigc::connection userManualConnection_;
  PdfDownloadService* subscribedHandbook_ = nullptr;
  PdfDownloadService* subscribedUserManual_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
