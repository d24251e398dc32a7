#include "app/pages/resources_hub/resources_hub_page.h"

#include <gtkmm/label.h>

#include "app/pages/resources_hub/resources_hub_menu.h"
#include "app/pages/resources_hub/resources_icon_view.h"
#include "app/services/log/app_log_service.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/pages/active_root_destination_scope.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {
namespace {

constexpr int kEntryCount = 10;
constexpr int kResourcesRootIndex = 8;

std::string panelName(int index) {
  return "resources-panel-" + std::to_string(index);
}

// A panel whose content view is not plugged in: the entry's icon and title, centred.
Gtk::Widget* titledPanel(const ResourcesSubDestination& entry) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_hexpand(true);
  column->set_vexpand(true);
  Gtk::Widget* icon = makeResourcesIconWidget(entry.selectedIcon);
  icon->get_style_context()->add_class(css::kPrimaryText);
  if (auto* glyph = dynamic_cast<MaterialIcon*>(icon)) glyph->setIconSize(64);
  auto* title = Gtk::make_managed<Gtk::Label>(entry.title);
  title->get_style_context()->add_class(std::string(textRoleCssClass(TextRole::headlineMedium)));
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->show_all();
  return column;
}

}  // namespace

ResourcesHubPage::ResourcesHubPage(ResourcesHubPageInputs inputs,
                                   ResourcesHubPageDependencies dependencies)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      _inputs(std::move(inputs)),
      _deps(std::move(dependencies)),
      _session(_deps.session ? *_deps.session : ResourcesHubSessionState::instance()),
      _selectedSubDestinationIndex(_inputs.initialSubDestinationIndex),
      _isSecondaryMenuExpanded(_session.isSecondaryMenuExpanded()),
      _row(Gtk::ORIENTATION_HORIZONTAL),
      _divider(Gtk::ORIENTATION_VERTICAL),
      _outerHandlers(*this, {}, false, true) {
  set_name("resources-hub-page");
  get_style_context()->add_class(css::kPage);

  _rail = Gtk::make_managed<OverflowNavigationRail>(_railConfig());
  _divider.get_style_context()->add_class(css::kDivider);
  _panels.set_hexpand(true);
  _panels.set_vexpand(true);
  _panels.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  for (int index = 0; index < kEntryCount; ++index) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    box->set_name(panelName(index));
    _panelBoxes[index] = box;
    _panelActive[index] = std::make_unique<ValueNotifier<bool>>(false);
    _panels.add(*box, panelName(index));
    _buildPanel(index);
  }
  _row.pack_start(*_rail, Gtk::PACK_SHRINK);
  _row.pack_start(_divider, Gtk::PACK_SHRINK);
  _row.pack_start(_panels, Gtk::PACK_EXPAND_WIDGET);
  pack_start(_row, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  _panels.set_visible_child(panelName(effectiveSelectedSubDestinationIndex()));

  _innerHandlers = std::make_unique<AppActionHandlers>(_row);
  if (_deps.resourcesMenuSettings) {
    _settingsConnection = _deps.resourcesMenuSettings->addListener([this] {
      _rebuildRail();
      _updateHandlers();
    });
  }
  if (_deps.shortcuts) {
    _shortcutsConnection =
        const_cast<KeyboardShortcutsController*>(_deps.shortcuts)->addListener([this] {
          _rebuildRail();
        });
  }
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    _activeRootConnection.disconnect();
    if (auto* scope = ActiveRootDestinationScope::maybeOf(*this)) {
      _activeRootConnection = scope->addListener([this] {
        _refreshActivePanels();
        _updateHandlers();
      });
    }
    _refreshActivePanels();
    _updateHandlers();
  });
  _subscribeToDownloads();
  _refreshActivePanels();
  _updateHandlers();

  // The shell learns the entry shown first.
  if (_inputs.onSubDestinationChanged)
    _inputs.onSubDestinationChanged(_selectedSubDestinationIndex);
}

ResourcesHubPage::~ResourcesHubPage() {
  *_alive = false;
  _settingsConnection.disconnect();
  _shortcutsConnection.disconnect();
  _activeRootConnection.disconnect();
  _handbookConnection.disconnect();
  _userManualConnection.disconnect();
}

void ResourcesHubPage::setInputs(const ResourcesHubPageInputs& inputs) {
  _inputs = inputs;
  _subscribeToDownloads();
  const int selected = inputs.selectedSubDestinationIndex;
  if (selected != kResourcesOpenLogsFolderIndex && selected >= 0 && selected < kEntryCount &&
      selected != _selectedSubDestinationIndex) {
    // The value came from the shell: adopted without reporting it back.
    _selectedSubDestinationIndex = selected;
    _session.setLastSelectedSubDestinationIndex(selected);
    _panels.set_visible_child(panelName(effectiveSelectedSubDestinationIndex()));
    _rebuildRail();
  }
  for (int index = 0; index < kEntryCount; ++index) {
    const auto* web =
        std::get_if<ResourcesWebViewContent>(&resourcesSubDestinations()[index].content);
    if (web == nullptr || !_panelGeneration[index]) continue;
    const auto generation = inputs.webViewPageGenerations.find(web->webDestinationIndex);
    if (generation != inputs.webViewPageGenerations.end()) {
      _panelGeneration[index]->setValue(generation->second);
    }
  }
  _refreshActivePanels();
}

int ResourcesHubPage::effectiveSelectedSubDestinationIndex() const {
  return effectiveResourcesSelection(_selectedSubDestinationIndex);
}

// ---- Operations ----------------------------------------------------------------------------

void ResourcesHubPage::_selectSubDestination(int index) {
  if (index == kResourcesOpenLogsFolderIndex || index == _selectedSubDestinationIndex) return;
  _selectedSubDestinationIndex = index;
  _session.setLastSelectedSubDestinationIndex(index);
  _panels.set_visible_child(panelName(effectiveSelectedSubDestinationIndex()));
  _rebuildRail();
  _refreshActivePanels();
  if (_inputs.onSubDestinationChanged) _inputs.onSubDestinationChanged(index);
}

void ResourcesHubPage::_openLogsFolder() {
  Future<bool> opened =
      _deps.openLogsFolder ? _deps.openLogsFolder() : AppLogService::instance().openLogsFolder();
  std::weak_ptr<bool> alive = _alive;
  auto report = [this, alive] {
    if (alive.expired()) return;
    if (RouteOverlay* overlay = RouteOverlay::maybeOf(*this)) {
      TransientMessage message;
      message.text = kUnableToOpenLogsFolder;
      overlay->messages().showMessage(std::move(message));
    }
  };
  opened.then(
      [report](bool ok) {
        if (!ok) report();
      },
      [report](std::exception_ptr) { report(); });
}

void ResourcesHubPage::_toggleSecondaryMenuExpanded() {
  _isSecondaryMenuExpanded = !_isSecondaryMenuExpanded;
  _session.setSecondaryMenuExpanded(_isSecondaryMenuExpanded);
  _rebuildRail();
  _updateHandlers();
}

bool ResourcesHubPage::focusSupportSecondaryMenuButton() {
  if (_supportFocusNode == nullptr || !_supportFocusNode->get_can_focus() ||
      !_supportFocusNode->is_visible()) {
    return false;
  }
  _supportFocusNode->grab_focus();
  return true;
}

void ResourcesHubPage::_onRailSelected(int position) {
  if (position < 0 || position >= static_cast<int>(_railEntries.size())) return;
  const int index = _railEntries[position];
  if (index == kResourcesOpenLogsFolderIndex) {
    _openLogsFolder();
  } else {
    _selectSubDestination(index);
  }
}

// ---- The menu ------------------------------------------------------------------------------

bool ResourcesHubPage::_showOpenLogsFolder() const {
  return _deps.resourcesMenuSettings && _deps.resourcesMenuSettings->showOpenLogsFolder();
}

std::optional<int> ResourcesHubPage::railPositionOf(int index) const {
  for (size_t position = 0; position < _railEntries.size(); ++position) {
    if (_railEntries[position] == index) return static_cast<int>(position);
  }
  return std::nullopt;
}

OverflowNavigationRailConfig ResourcesHubPage::_railConfig() {
  const auto& entries = resourcesSubDestinations();
  const auto hint = [this](AppAction action, const std::string& label) {
    return _deps.shortcuts ? _deps.shortcuts->hintFor(action, label) : label;
  };
  OverflowNavigationRailConfig config;
  _railEntries = resourcesMenuEntries(_showOpenLogsFolder());
  std::optional<int> previous;
  for (int index : _railEntries) {
    const ResourcesSubDestination& entry = entries[index];
    OverflowNavigationRailDestination destination;
    PdfDownloadService* service = _serviceFor(index);
    const bool decorate =
        service != nullptr && !service->hasCachedPdf() && _deps.downloadStatusIconBuilder;
    auto wrap = [this, decorate, service](const ResourcesIcon& icon) -> RailIconFactory {
      auto builder = _deps.downloadStatusIconBuilder;
      return [icon, decorate, service, builder]() -> Gtk::Widget* {
        Gtk::Widget* widget = makeResourcesIconWidget(icon);
        return decorate ? builder(*widget, *service) : widget;
      };
    };
    destination.icon = wrap(entry.icon);
    destination.selectedIcon = wrap(entry.selectedIcon);
    destination.iconKey = decorate ? "download-status" : "";
    destination.label = entry.label;
    destination.tooltip = hint(entry.action, entry.label);
    destination.startsGroup = resourcesMenuStartsGroup(previous, index);
    if (index == kResourcesSupportIndex) {
      destination.onFocusNodeResolved = [this](Gtk::Widget& node) { _supportFocusNode = &node; };
    }
    config.destinations.push_back(std::move(destination));
    previous = index;
  }
  config.selectedIndex = railPositionOf(effectiveSelectedSubDestinationIndex());
  config.onDestinationSelected = [this](int position) { _onRailSelected(position); };
  config.extended = _isSecondaryMenuExpanded;
  config.onToggleExtended = [this] { _toggleSecondaryMenuExpanded(); };
  config.moreLabel = "More";
  config.expandLabel = "Expand Menu";
  config.collapseLabel = "Collapse Menu";
  config.toggleTooltip = _isSecondaryMenuExpanded ? hint(AppAction::collapseMenu, "Collapse Menu")
                                                  : hint(AppAction::expandMenu, "Expand Menu");
  config.toggleKey = kToggleKey;
  config.tooltipTheme = _deps.tooltipTheme;
  config.webViewCover = _deps.webViewCover;
  config.scheduler = _deps.scheduler;
  return config;
}

void ResourcesHubPage::_rebuildRail() {
  if (_rail == nullptr) return;
  OverflowNavigationRailConfig config = _railConfig();
  // A different number of entries makes the rail build new ones, then report them again.
  if (config.destinations.size() != _rail->config().destinations.size()) {
    _supportFocusNode = nullptr;
  }
  _rail->update(std::move(config));
}

// ---- Panels --------------------------------------------------------------------------------

PdfDownloadService* ResourcesHubPage::_serviceFor(int index) const {
  if (index == kResourcesHandbookIndex) return _inputs.handbookPdfDownloadService;
  if (index == kResourcesUserManualIndex) return _inputs.userManualPdfDownloadService;
  return nullptr;
}

void ResourcesHubPage::_buildPanel(int index) {
  const ResourcesSubDestination& entry = resourcesSubDestinations()[index];
  Gtk::Box& box = *_panelBoxes[index];
  Gtk::Widget* content = nullptr;
  if (const auto* web = std::get_if<ResourcesWebViewContent>(&entry.content)) {
    if (_deps.webPageBuilder) {
      ResourcesWebPanelInputs panel;
      panel.entry = &entry;
      panel.webDestinationIndex = web->webDestinationIndex;
      const auto generation = _inputs.webViewPageGenerations.find(web->webDestinationIndex);
      panel.generation =
          generation == _inputs.webViewPageGenerations.end() ? 0 : generation->second;
      panel.isActive = _panelActive[index].get();
      _panelGeneration[index] = std::make_unique<ValueNotifier<int>>(panel.generation);
      panel.generationNotifier = _panelGeneration[index].get();
      std::weak_ptr<bool> alive = _alive;
      panel.onWebViewNavigationStateChanged =
          [this, alive](const WebViewDestinationNavigationState& state) {
            if (!alive.expired() && _inputs.onWebViewNavigationStateChanged) {
              _inputs.onWebViewNavigationStateChanged(state);
            }
          };
      if (_inputs.onReturnToWebViewDestination) {
        const int destination = web->webDestinationIndex;
        panel.onReturn = [this, alive, destination] {
          if (!alive.expired() && _inputs.onReturnToWebViewDestination) {
            _inputs.onReturnToWebViewDestination(destination);
          }
        };
      }
      content = _deps.webPageBuilder(panel);
    }
  } else if (std::holds_alternative<ResourcesPdfContent>(entry.content)) {
    _refreshPdfPanel(index);
    return;
  } else if (std::holds_alternative<ResourcesSupportContent>(entry.content)) {
    if (_deps.supportPageBuilder) {
      content = _deps.supportPageBuilder(*_panelActive[index],
                                         [this] { return focusSupportSecondaryMenuButton(); });
    }
  } else {
    return;  // an action: an empty panel
  }
  if (content == nullptr) content = titledPanel(entry);
  content->set_hexpand(true);
  content->set_vexpand(true);
  box.pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  content->show();
}

// A book without a cached file shows its download status; with one, its PDF page. The page is
// built again only when the cached file changes.
void ResourcesHubPage::_refreshPdfPanel(int index) {
  const ResourcesSubDestination& entry = resourcesSubDestinations()[index];
  PdfDownloadService* service = _serviceFor(index);
  std::optional<std::string> path;
  if (service != nullptr) {
    const auto& cached = service->snapshot().cachedFilePath;
    if (cached && !cached->empty()) path = *cached;
  }
  Gtk::Box& box = *_panelBoxes[index];
  if (!box.get_children().empty() && path == _pdfPanelPaths[index]) return;
  for (Gtk::Widget* child : box.get_children()) box.remove(*child);
  _pdfPanelPaths[index] = path;
  _pdfVisibility[index].reset();
  Gtk::Widget* content = nullptr;
  if (!path) {
    if (_deps.downloadStatusPageBuilder && service != nullptr) {
      content = _deps.downloadStatusPageBuilder(entry, *service);
    }
  } else {
    _pdfVisibility[index] = std::make_unique<PdfViewerVisibilityScope>(isPanelActive(index));
    if (_deps.pdfPageBuilder) content = _deps.pdfPageBuilder(*path, entry, *_pdfVisibility[index]);
  }
  if (content == nullptr) content = titledPanel(entry);
  content->set_hexpand(true);
  content->set_vexpand(true);
  box.pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  content->show();
}

bool ResourcesHubPage::_isHubCurrentRoot() const {
  const ActiveRootDestinationScope* scope = ActiveRootDestinationScope::maybeOf(*this);
  return scope == nullptr || scope->index() == kResourcesRootIndex;
}

bool ResourcesHubPage::isPanelActive(int index) const {
  const ResourcesSubDestination& entry = resourcesSubDestinations().at(index);
  const int effective = effectiveSelectedSubDestinationIndex();
  if (const auto* web = std::get_if<ResourcesWebViewContent>(&entry.content)) {
    return _inputs.activeWebViewDestinationIndex == web->webDestinationIndex;
  }
  if (std::holds_alternative<ResourcesPdfContent>(entry.content)) {
    return _isHubCurrentRoot() && index == effective;
  }
  if (std::holds_alternative<ResourcesSupportContent>(entry.content)) return index == effective;
  return false;
}

void ResourcesHubPage::_refreshActivePanels() {
  for (int index = 0; index < kEntryCount; ++index) {
    const bool active = isPanelActive(index);
    _panelActive[index]->setValue(active);
    if (_pdfVisibility[index]) _pdfVisibility[index]->setVisible(active);
  }
}

void ResourcesHubPage::_subscribeToDownloads() {
  if (_subscribedHandbook == _inputs.handbookPdfDownloadService &&
      _subscribedUserManual == _inputs.userManualPdfDownloadService) {
    return;
  }
  _handbookConnection.disconnect();
  _userManualConnection.disconnect();
  _subscribedHandbook = _inputs.handbookPdfDownloadService;
  _subscribedUserManual = _inputs.userManualPdfDownloadService;
  const auto listen = [this](PdfDownloadService* service, int index) {
    if (service == nullptr) return sigc::connection{};
    // The service notifies at every chunk of a download: the panel follows the cached file and
    // the menu only whether there is one (its status icon draws the progress itself).
    return service->addListener([this, index, service, cached = service->hasCachedPdf()]() mutable {
      _refreshPdfPanel(index);
      if (service->hasCachedPdf() == cached) return;
      cached = !cached;
      _rebuildRail();
    });
  };
  _handbookConnection = listen(_subscribedHandbook, kResourcesHandbookIndex);
  _userManualConnection = listen(_subscribedUserManual, kResourcesUserManualIndex);
  _refreshPdfPanel(kResourcesHandbookIndex);
  _refreshPdfPanel(kResourcesUserManualIndex);
  _rebuildRail();
}

// ---- Actions -------------------------------------------------------------------------------

void ResourcesHubPage::_updateHandlers() {
  _outerHandlers.setHandlers({{AppAction::openLogsFolder, [this] { _openLogsFolder(); }}});
  _outerHandlers.setEnabled(_showOpenLogsFolder());
  if (!_innerHandlers) return;
  const AppAction toggle =
      _isSecondaryMenuExpanded ? AppAction::collapseMenu : AppAction::expandMenu;
  _innerHandlers->setHandlers({{toggle, [this] { _toggleSecondaryMenuExpanded(); }}});
  _innerHandlers->setEnabled(_isHubCurrentRoot());
}

}  // namespace vv
