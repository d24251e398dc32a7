/*
 * Shows a menu rail beside a stack of ten panels, one per entry, and keeps both in step with the
 * selection, the shell's inputs and the downloaded books. The constructor builds all panels; later
 * changes switch the visible one, reach the built pages through notifiers, or replace a book's
 * content. A choice made in the rail goes through _selectSubDestination and is reported to the
 * shell, while setInputs adopts the shell's choice silently. Both use rebuildRail, which assembles
 * the whole rail configuration afresh, and refreshActivePanels, which works out again which panels
 * are active.
 */
#include "app/pages/resources_hub/resources_hub_page.h"

#include <gtkmm/label.h>

#include "app/pages/active_root_destination_scope.h"
#include "app/pages/resources_hub/logs_folder_shortcut.h"
#include "app/pages/resources_hub/resources_hub_menu.h"
#include "app/pages/resources_hub/resources_icon_view.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {
namespace {

// The loops below use one index for resourcesSubDestinations(), panelStates_ and the stack names,
// so all of them have to cover 0 to 9.
constexpr int kEntryCount = 10;
// A root destination index, compared with the shell's scope. The logs-folder entry is also 8, but
// in the menu's own numbering.
constexpr int kResourcesRootIndex = 8;

// Serves as the key of the panel in the stack, so adding and selecting a panel must both go
// through it.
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
  // Only a MaterialIcon is enlarged; an icon widget of another type keeps its own size.
  if (auto* glyph = dynamic_cast<MaterialIcon*>(icon)) glyph->setIconSize(64);
  auto* title = Gtk::make_managed<Gtk::Label>(entry.title);
  title->get_style_context()->add_class(std::string(textRoleCssClass(TextRole::headlineMedium)));
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  column->show_all();
  return column;
}

}  // namespace

// The initialisers read inputs_, deps_ and session_ after the parameters have been moved into
// them, so these members must be declared before the ones that use them. The first entry comes
// from the inputs; the session supplies whether the menu is expanded.
ResourcesHubPage::ResourcesHubPage(ResourcesHubPageInputs inputs,
                                   ResourcesHubPageDependencies dependencies)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      inputs_(std::move(inputs)),
      deps_(std::move(dependencies)),
      session_(deps_.session ? *deps_.session : ResourcesHubSessionState::instance()),
      _selectedSubDestinationIndex(inputs_.initialSubDestinationIndex),
      _isSecondaryMenuExpanded(session_.isSecondaryMenuExpanded()),
      row_(Gtk::ORIENTATION_HORIZONTAL),
      divider_(Gtk::ORIENTATION_VERTICAL) {
  set_name("resources-hub-page");
  get_style_context()->add_class(css::kPage);

  rail_ = Gtk::make_managed<OverflowNavigationRail>(railConfig());
  divider_.get_style_context()->add_class(css::kDivider);
  panels_.set_hexpand(true);
  panels_.set_vexpand(true);
  panels_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  for (int index = 0; index < kEntryCount; ++index) {
    auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    box->set_name(panelName(index));
    // Stored before _buildPanel, which packs into it. The box stays in the stack for good and only
    // its content is replaced, so the panel's name remains valid.
    panelStates_[index].box = box;
    panels_.add(*box, panelName(index));
    _buildPanel(index);
  }
  row_.pack_start(*rail_, Gtk::PACK_SHRINK);
  row_.pack_start(divider_, Gtk::PACK_SHRINK);
  row_.pack_start(panels_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(row_, Gtk::PACK_EXPAND_WIDGET);
  show_all_children();
  // Comes after show_all_children because a Gtk::Stack switches only to a child that is itself
  // visible. An initial index of 8 opens panel 0.
  panels_.set_visible_child(panelName(effectiveSelectedSubDestinationIndex()));

  // Starts without handlers; updateHandlers fills it in and does nothing until it exists.
  innerHandlers_ = std::make_unique<AppActionHandlers>(row_);
  if (deps_.resourcesMenuSettings) {
    settingsConnection_ = deps_.resourcesMenuSettings->addListener([this] {
      rebuildRail();
      updateHandlers();
    });
  }
  // The rail's tooltips contain shortcut hints, so they are made again when a shortcut changes.
  // The cast serves only to register the listener.
  if (deps_.shortcuts) {
    shortcutsConnection_ =
        const_cast<KeyboardShortcutsController*>(deps_.shortcuts)->addListener([this] {
          rebuildRail();
        });
  }
  // The scope is looked up from this widget, so the lookup is repeated when the page enters or
  // leaves a window. Dropping the old connection first keeps the page from listening to a former
  // scope or twice to the same one.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    activeRootConnection_.disconnect();
    if (auto* scope = ActiveRootDestinationScope::maybeOf(*this)) {
      activeRootConnection_ = scope->addListener([this] {
        refreshActivePanels();
        updateHandlers();
      });
    }
    refreshActivePanels();
    updateHandlers();
  });
  subscribeToDownloads();
  refreshActivePanels();
  updateHandlers();

  // The shell learns the entry shown first.
  if (inputs_.onSubDestinationChanged)
    inputs_.onSubDestinationChanged(_selectedSubDestinationIndex);
}

ResourcesHubPage::~ResourcesHubPage() {
  *alive_ = false;
  // These listeners capture a bare `this` and sit on objects that may outlive the page.
  settingsConnection_.disconnect();
  shortcutsConnection_.disconnect();
  activeRootConnection_.disconnect();
  handbookConnection_.disconnect();
  userManualConnection_.disconnect();
}

void ResourcesHubPage::setInputs(const ResourcesHubPageInputs& inputs) {
  // Replaced before anything else, since the steps below read inputs_. The web panels' callbacks
  // also look there when they run, so new shell handlers take effect without new panels.
  inputs_ = inputs;
  subscribeToDownloads();
  const int selected = inputs.selectedSubDestinationIndex;
  // An index of 8 or one outside 0 to 9 leaves the selection alone: with entry 3 open, a value of
  // 8 keeps 3.
  if (selected != kResourcesOpenLogsFolderIndex && selected >= 0 && selected < kEntryCount &&
      selected != _selectedSubDestinationIndex) {
    // The value came from the shell: adopted without reporting it back.
    _selectedSubDestinationIndex = selected;
    session_.setLastSelectedSubDestinationIndex(selected);
    panels_.set_visible_child(panelName(effectiveSelectedSubDestinationIndex()));
    rebuildRail();
  }
  for (int index = 0; index < kEntryCount; ++index) {
    const auto* web =
        std::get_if<ResourcesWebViewContent>(&resourcesSubDestinations()[index].content);
    // Only web panels made for a web page builder have a generation notifier.
    if (web == nullptr || !panelStates_[index].generation) continue;
    const auto generation = inputs.webViewPageGenerations.find(web->webDestinationIndex);
    // An entry missing from the map keeps its last generation, whereas a panel being built starts
    // at 0 in that case.
    if (generation != inputs.webViewPageGenerations.end()) {
      panelStates_[index].generation->setValue(generation->second);
    }
  }
  // Needed even when the selection is unchanged, because a web panel's activity depends on
  // activeWebViewDestinationIndex in the inputs.
  refreshActivePanels();
}

int ResourcesHubPage::effectiveSelectedSubDestinationIndex() const {
  return effectiveResourcesSelection(_selectedSubDestinationIndex);
}

// ---- Operations ----------------------------------------------------------------------------

void ResourcesHubPage::_selectSubDestination(int index) {
  // The logs entry is an action and cannot be selected here; choosing the current entry again is
  // not reported.
  if (index == kResourcesOpenLogsFolderIndex || index == _selectedSubDestinationIndex) return;
  _selectedSubDestinationIndex = index;
  session_.setLastSelectedSubDestinationIndex(index);
  panels_.set_visible_child(panelName(effectiveSelectedSubDestinationIndex()));
  rebuildRail();
  refreshActivePanels();
  // The shell is told last, so if it answers at once with setInputs() and the same index, the page
  // is already up to date and the selection is not applied again.
  if (inputs_.onSubDestinationChanged) inputs_.onSubDestinationChanged(index);
}

void ResourcesHubPage::_openLogsFolder() {
  openLogsFolderReportingFailure(*this, deps_.openLogsFolder, alive_);
}

void ResourcesHubPage::_toggleSecondaryMenuExpanded() {
  _isSecondaryMenuExpanded = !_isSecondaryMenuExpanded;
  session_.setSecondaryMenuExpanded(_isSecondaryMenuExpanded);
  rebuildRail();
  // The toggle answers to a different action in each state, so the handler has to be exchanged as
  // well.
  updateHandlers();
}

bool ResourcesHubPage::_focusSupportSecondaryMenuButton() {
  // The result tells the support form whether focus moved; it is false while the rail has reported
  // no Support button, or when that button is hidden or cannot take focus.
  if (supportFocusNode_ == nullptr || !supportFocusNode_->get_can_focus() ||
      !supportFocusNode_->is_visible()) {
    return false;
  }
  supportFocusNode_->grab_focus();
  return true;
}

void ResourcesHubPage::onRailSelected(int position) {
  // Positions count the entries shown, not their numbers: with the logs entry hidden, position 8
  // means entry 9.
  if (position < 0 || position >= static_cast<int>(railEntries_.size())) return;
  const int index = railEntries_[position];
  if (index == kResourcesOpenLogsFolderIndex) {
    _openLogsFolder();
  } else {
    _selectSubDestination(index);
  }
}

// ---- The menu ------------------------------------------------------------------------------

bool ResourcesHubPage::showOpenLogsFolder_() const {
  return deps_.resourcesMenuSettings && deps_.resourcesMenuSettings->showOpenLogsFolder();
}

std::optional<int> ResourcesHubPage::railPositionOf(int index) const {
  for (size_t position = 0; position < railEntries_.size(); ++position) {
    if (railEntries_[position] == index) return static_cast<int>(position);
  }
  // A hidden entry has no position. The effective selection is never 8, so hiding the logs entry
  // does not leave the rail without a selected one.
  return std::nullopt;
}

OverflowNavigationRailConfig ResourcesHubPage::railConfig() {
  const auto& entries = resourcesSubDestinations();
  // Without a shortcuts controller the tooltip is just the label.
  const auto hint = [this](AppAction action, const std::string& label) {
    return deps_.shortcuts ? deps_.shortcuts->hintFor(action, label) : label;
  };
  OverflowNavigationRailConfig config;
  // Kept in the page because onRailSelected and railPositionOf translate through it; it has to be
  // renewed before selectedIndex is computed below.
  railEntries_ = resourcesMenuEntries(showOpenLogsFolder_());
  std::optional<int> previous;
  for (int index : railEntries_) {
    const ResourcesSubDestination& entry = entries[index];
    OverflowNavigationRailDestination destination;
    PdfDownloadService* service = serviceFor(index);
    // Only the two books have a service, and the status decoration goes away once a file is
    // cached. The answer is fixed here, so a change needs a new configuration.
    const bool decorate =
        service != nullptr && !service->hasCachedPdf() && deps_.downloadStatusIconBuilder;
    auto wrap = [this, decorate, service](const ResourcesIcon& icon) -> RailIconFactory {
      auto builder = deps_.downloadStatusIconBuilder;
      // The factory may run after this function has returned, so it captures copies. The service
      // is held only by pointer and must live as long as the factory can be called.
      return [icon, decorate, service, builder]() -> Gtk::Widget* {
        Gtk::Widget* widget = makeResourcesIconWidget(icon);
        return decorate ? builder(*widget, *service) : widget;
      };
    };
    destination.icon = wrap(entry.icon);
    destination.selectedIcon = wrap(entry.selectedIcon);
    // Marks the difference between a decorated and a plain icon, which cannot be seen by comparing
    // two std::function factories.
    destination.iconKey = decorate ? "download-status" : "";
    destination.label = entry.label;
    destination.tooltip = hint(entry.action, entry.label);
    destination.startsGroup = resourcesMenuStartsGroup(previous, index);
    if (index == kResourcesSupportIndex) {
      destination.onFocusNodeResolved = [this](Gtk::Widget& node) { supportFocusNode_ = &node; };
    }
    config.destinations.push_back(std::move(destination));
    // Remembers the last entry shown rather than index - 1, so a group still starts correctly
    // after a hidden entry.
    previous = index;
  }
  config.selectedIndex = railPositionOf(effectiveSelectedSubDestinationIndex());
  config.onDestinationSelected = [this](int position) { onRailSelected(position); };
  config.extended = _isSecondaryMenuExpanded;
  config.onToggleExtended = [this] { _toggleSecondaryMenuExpanded(); };
  config.moreLabel = "More";
  config.expandLabel = "Expand Menu";
  config.collapseLabel = "Collapse Menu";
  // The tooltip names what the next press does, so it changes with the expanded state.
  config.toggleTooltip = _isSecondaryMenuExpanded ? hint(AppAction::collapseMenu, "Collapse Menu")
                                                  : hint(AppAction::expandMenu, "Expand Menu");
  config.toggleKey = kToggleKey;
  config.tooltipTheme = deps_.tooltipTheme;
  config.webViewCover = deps_.webViewCover;
  config.scheduler = deps_.scheduler;
  return config;
}

void ResourcesHubPage::rebuildRail() {
  if (rail_ == nullptr) return;
  // railConfig() overwrites railEntries_, so the old number of entries has to be read from the
  // rail's own configuration.
  OverflowNavigationRailConfig config = railConfig();
  // A different number of entries makes the rail build new ones, then report them again.
  if (config.destinations.size() != rail_->config().destinations.size()) {
    // Cleared before update(), since the rail may report the new Support button during that call
    // and clearing afterwards would lose it.
    supportFocusNode_ = nullptr;
  }
  rail_->update(std::move(config));
}

// ---- Panels --------------------------------------------------------------------------------

PdfDownloadService* ResourcesHubPage::serviceFor(int index) const {
  // Null means either an entry that is not a book or a book whose service the shell has not given;
  // callers treat both alike.
  if (index == kResourcesHandbookIndex) return inputs_.handbookPdfDownloadService;
  if (index == kResourcesUserManualIndex) return inputs_.userManualPdfDownloadService;
  return nullptr;
}

void ResourcesHubPage::_buildPanel(int index) {
  // Runs once per entry, from the constructor. The kind of content picks the builder, and a
  // builder that is absent or returns null leads to the titled panel.
  const ResourcesSubDestination& entry = resourcesSubDestinations()[index];
  Gtk::Box& box = *panelStates_[index].box;
  Gtk::Widget* content = nullptr;
  if (const auto* web = std::get_if<ResourcesWebViewContent>(&entry.content)) {
    if (deps_.webPageBuilder) {
      ResourcesWebPanelInputs panel;
      panel.entry = &entry;
      panel.webDestinationIndex = web->webDestinationIndex;
      const auto generation = inputs_.webViewPageGenerations.find(web->webDestinationIndex);
      // The starting generation goes both to the page and into the notifier, so the first later
      // change is measured from the value the page was built with.
      panel.generation =
          generation == inputs_.webViewPageGenerations.end() ? 0 : generation->second;
      // The page receives pointers into panelStates_, so its elements must not move while the
      // panels exist.
      panel.isActive = &panelStates_[index].active;
      panelStates_[index].generation = std::make_unique<ValueNotifier<int>>(panel.generation);
      panel.generationNotifier = panelStates_[index].generation.get();
      // The callbacks test this token before touching the page, because a web page may call back
      // late.
      std::weak_ptr<bool> alive = alive_;
      panel.onWebViewNavigationStateChanged =
          [this, alive](const WebViewDestinationNavigationState& state) {
            if (!alive.expired() && inputs_.onWebViewNavigationStateChanged) {
              inputs_.onWebViewNavigationStateChanged(state);
            }
          };
      // Whether the panel offers a return is decided here, at build time; which handler it calls
      // is looked up on each return.
      if (inputs_.onReturnToWebViewDestination) {
        const int destination = web->webDestinationIndex;
        panel.onReturn = [this, alive, destination] {
          if (!alive.expired() && inputs_.onReturnToWebViewDestination) {
            inputs_.onReturnToWebViewDestination(destination);
          }
        };
      }
      content = deps_.webPageBuilder(panel);
    }
  } else if (std::holds_alternative<ResourcesPdfContent>(entry.content)) {
    // refreshPdfPanel packs the content itself, so the common packing below must be skipped.
    refreshPdfPanel(index);
    return;
  } else if (std::holds_alternative<ResourcesSupportContent>(entry.content)) {
    if (deps_.supportPageBuilder) {
      content = deps_.supportPageBuilder(panelStates_[index].active,
                                         [this] { return _focusSupportSecondaryMenuButton(); });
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
void ResourcesHubPage::refreshPdfPanel(int index) {
  const ResourcesSubDestination& entry = resourcesSubDestinations()[index];
  PdfDownloadService* service = serviceFor(index);
  std::optional<std::string> path;
  if (service != nullptr) {
    const auto& cached = service->snapshot().cachedFilePath;
    // An empty path counts as no cached file.
    if (cached && !cached->empty()) path = *cached;
  }
  Panel& panel = panelStates_[index];
  Gtk::Box& box = *panel.box;
  // On the first call both paths can be absent and so compare equal; the test for an empty box
  // still lets the first content be built.
  if (!box.get_children().empty() && path == panel.pdfPath) return;
  // The old page goes before its visibility scope is reset below, because it was built with a
  // reference to that scope.
  for (Gtk::Widget* child : box.get_children()) box.remove(*child);
  panel.pdfPath = path;
  panel.pdfVisibility.reset();
  Gtk::Widget* content = nullptr;
  if (!path) {
    if (deps_.downloadStatusPageBuilder && service != nullptr) {
      content = deps_.downloadStatusPageBuilder(entry, *service);
    }
  } else {
    // Created before the page and with the current state, so the page can ask for its visibility
    // while it is being built.
    panel.pdfVisibility = std::make_unique<PdfViewerVisibilityScope>(isPanelActive(index));
    if (deps_.pdfPageBuilder) content = deps_.pdfPageBuilder(*path, entry, *panel.pdfVisibility);
  }
  if (content == nullptr) content = titledPanel(entry);
  content->set_hexpand(true);
  content->set_vexpand(true);
  box.pack_start(*content, Gtk::PACK_EXPAND_WIDGET);
  content->show();
}

bool ResourcesHubPage::isHubCurrentRoot() const {
  const ActiveRootDestinationScope* scope = ActiveRootDestinationScope::maybeOf(*this);
  // With no scope above it, as while the constructor runs, the hub counts as the current root.
  return scope == nullptr || scope->index() == kResourcesRootIndex;
}

bool ResourcesHubPage::isPanelActive(int index) const {
  const ResourcesSubDestination& entry = resourcesSubDestinations().at(index);
  const int effective = effectiveSelectedSubDestinationIndex();
  if (const auto* web = std::get_if<ResourcesWebViewContent>(&entry.content)) {
    // Follows the shell's active web destination alone, whatever entry this page has selected.
    return inputs_.activeWebViewDestinationIndex == web->webDestinationIndex;
  }
  if (std::holds_alternative<ResourcesPdfContent>(entry.content)) {
    // A book must be the selected entry and the hub the root on screen, so leaving the hub makes
    // its PDF page invisible.
    return isHubCurrentRoot() && index == effective;
  }
  // Support depends on the selection only and stays active while another root is shown.
  if (std::holds_alternative<ResourcesSupportContent>(entry.content)) return index == effective;
  return false;
}

void ResourcesHubPage::refreshActivePanels() {
  for (int index = 0; index < kEntryCount; ++index) {
    const bool active = isPanelActive(index);
    Panel& panel = panelStates_[index];
    // The built web and support pages listen to this notifier, so they follow without being
    // rebuilt.
    panel.active.setValue(active);
    if (panel.pdfVisibility) panel.pdfVisibility->setVisible(active);
  }
}

void ResourcesHubPage::subscribeToDownloads() {
  // Inputs can arrive often with the same services; the existing connections are then kept. If
  // either service differs, both are connected again.
  if (subscribedHandbook_ == inputs_.handbookPdfDownloadService &&
      subscribedUserManual_ == inputs_.userManualPdfDownloadService) {
    return;
  }
  handbookConnection_.disconnect();
  userManualConnection_.disconnect();
  subscribedHandbook_ = inputs_.handbookPdfDownloadService;
  subscribedUserManual_ = inputs_.userManualPdfDownloadService;
  const auto listen = [this](PdfDownloadService* service, int index) {
    // An empty connection can be disconnected later without effect, so callers need no null check.
    if (service == nullptr) return sigc::connection{};
    // The panel follows the cached file and the menu whether there is one; the status views draw
    // the progress themselves.
    return service->cachedCopyChanged().addListener([this, index] {
      refreshPdfPanel(index);
      rebuildRail();
    });
  };
  handbookConnection_ = listen(subscribedHandbook_, kResourcesHandbookIndex);
  userManualConnection_ = listen(subscribedUserManual_, kResourcesUserManualIndex);
  // A newly given service may already hold a file and would not announce it, so both books are
  // checked right away.
  refreshPdfPanel(kResourcesHandbookIndex);
  refreshPdfPanel(kResourcesUserManualIndex);
  rebuildRail();
}

// ---- Actions -------------------------------------------------------------------------------

void ResourcesHubPage::updateHandlers() {
  if (!innerHandlers_) return;
  const AppAction toggle =
      _isSecondaryMenuExpanded ? AppAction::collapseMenu : AppAction::expandMenu;
  // Only the action that fits the present state is registered: an expanded menu answers
  // collapseMenu and not expandMenu.
  innerHandlers_->setHandlers({{toggle, [this] { _toggleSecondaryMenuExpanded(); }}});
  // Switched off while another root is current, so the shortcut does not toggle a menu that is out
  // of sight.
  innerHandlers_->setEnabled(isHubCurrentRoot());
}

}  // namespace vv
