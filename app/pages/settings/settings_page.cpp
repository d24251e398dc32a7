/*
 * Builds the searchable list of settings cards and keeps it in step with the query, the
 * controllers and the active root destination. The constructor creates the titles and cards once;
 * afterwards applyQuery only changes what is visible and highlighted, and refreshDefaults updates
 * the reset state of the titles. A title's reset button runs resetGroup, which offers an undo once
 * the reset has succeeded. The idle focus callback and the reset's completion check a weak
 * reference to alive_, because the page may be gone by the time they run.
 */
#include "app/pages/settings/settings_page.h"

#include <glibmm/main.h>
#include <gtkmm/stylecontext.h>

#include "app/navigation/app_destination.h"
#include "app/pages/active_root_destination_scope.h"
#include "app/services/log/app_log_service.h"
#include "app/theme/css/css_classes.h"
#include "app/theme/text_theme.h"
#include "app/toolkit/accessible_traits.h"
#include "app/toolkit/route_overlay.h"
#include "base/error_text.h"

namespace vv {
namespace {

constexpr int kPadding = 12;
constexpr int kSectionGap = 16;

}  // namespace

SettingsPage::SettingsPage(SettingsPageDependencies dependencies)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      deps_(std::move(dependencies)),
      resetter_(deps_.controllers),
      list_(Gtk::ORIENTATION_VERTICAL),
      searchField_(searchFieldOptions()),
      handlers_(*this, {{AppAction::settingsSearchField, [this] { focusRequest_.request(); }}}) {
  get_style_context()->add_class(css::kPage);

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(scroller_, "Settings");
  scroller_.set_vexpand(true);
  list_.set_margin_top(kPadding);
  list_.set_margin_bottom(kPadding);
  list_.set_margin_start(kPadding);
  list_.set_margin_end(kPadding);

  searchField_.set_margin_bottom(kPadding);
  list_.pack_start(searchField_, false, false);

  for (SettingsGroup group : kSettingsGroups) {
    auto* title = Gtk::make_managed<SettingsSectionTitle>(group, [this, group] {
      resetGroup(group);
    });
    titles_.push_back(title);
    list_.pack_start(*title, false, false);
    // The catalog is scanned once per group, so the cards come out grouped whatever its order.
    // Each card keeps a reference to its item and applyQuery compares item addresses, so
    // settingsItems() has to hand out the same lasting objects every time.
    for (const SettingsItem& item : settingsItems()) {
      if (item.group != group) continue;
      auto* card = Gtk::make_managed<SettingsItemCard>(
          item, *makeSettingsControl(item.control, deps_));
      cards_.push_back(card);
      list_.pack_start(*card, false, false);
    }
  }

  noMatches_.set_text(kNoMatchesText);
  noMatches_.set_margin_top(24);
  noMatches_.set_justify(Gtk::JUSTIFY_CENTER);
  noMatches_.set_line_wrap(true);
  noMatches_.get_style_context()->add_class(std::string(textRoleCssClass(TextRole::bodyLarge)));
  noMatches_.get_style_context()->add_class(css::kVariantText);
  list_.pack_start(noMatches_, false, false);

  scroller_.add(list_);
  pack_start(scroller_, true, true);
  // Has to run before the no-show-all flags are set: show_all skips a widget that carries the
  // flag, and the children of the titles and cards would then stay hidden.
  show_all();
  // Hidden ones stay hidden when a parent calls show_all.
  for (auto* title : titles_) title->set_no_show_all(true);
  for (auto* card : cards_) card->set_no_show_all(true);
  noMatches_.set_no_show_all(true);

  // Any controller's change refreshes all titles, so no mapping from controller to group is needed
  // here.
  for (ChangeNotifier* notifier : resetter_.notifiers()) {
    notifier->addListener(sigc::mem_fun(*this, &SettingsPage::refreshDefaults));
  }
  focusRequest_.addListener([this] {
    if (!focusRequest_.consume()) return;
    const std::weak_ptr<bool> alive = alive_;
    // After the frame, so that a page that was just brought up can take the focus.
    Glib::signal_idle().connect_once([this, alive] {
      if (!alive.expired()) searchField_.focusField();
    });
  });
  refreshDefaults();
  applyQuery();
}

// Runs in the constructor's initializer list, before searchField_ and the members declared after
// it exist, so it may only store `this` in the callbacks and not touch those members.
AppSearchFieldOptions SettingsPage::searchFieldOptions() {
  AppSearchFieldOptions options;
  options.hintText = "Search settings";
  options.onChanged = [this](const std::string& text) { setQuery(text); };
  options.onClear = [this] {
    // Skips a second filter pass when the query is already empty.
    if (!query_.empty()) setQuery("");
  };
  return options;
}

SettingsPage::~SettingsPage() {
  // The scope's listener holds a plain `this`, so it has to be removed before the page goes away.
  activeRootConnection_.disconnect();
}

std::vector<SettingsSectionTitle*> SettingsPage::visibleSectionTitles() {
  std::vector<SettingsSectionTitle*> result;
  for (auto* title : titles_) {
    if (title->get_visible()) result.push_back(title);
  }
  return result;
}

std::vector<SettingsItemCard*> SettingsPage::visibleCards() {
  std::vector<SettingsItemCard*> result;
  for (auto* card : cards_) {
    if (card->get_visible()) result.push_back(card);
  }
  return result;
}

SettingsSectionTitle& SettingsPage::sectionTitle(SettingsGroup group) {
  // titles_ is filled in kSettingsGroups order, which matches the enum's order, so the enum value
  // is the index: webResources is 2 and gives the third title. Reordering one without the other
  // would return the wrong title.
  return *titles_.at(static_cast<size_t>(group));
}

SettingsItemCard& SettingsPage::card(SettingsControl control) {
  for (auto* card : cards_) {
    if (card->item().control == control) return *card;
  }
  throw std::out_of_range("no settings card for this control");
}

void SettingsPage::setQuery(const std::string& query) {
  query_ = query;
  applyQuery();
}

void SettingsPage::applyQuery() {
  const auto sections = filterSettingsSections(query_);
  bool first = true;
  for (auto* title : titles_) {
    bool shown = false;
    for (const auto& section : sections) shown = shown || section.group == title->group();
    title->set_visible(shown);
    if (shown) {
      // The first visible title sits flush below the search field. If only PDF Navigation and
      // Keyboard match, they get margins of 0 and 16.
      title->set_margin_top(first ? 0 : kSectionGap);
      first = false;
    }
  }
  for (auto* card : cards_) {
    bool shown = false;
    for (const auto& section : sections) {
      for (const SettingsItem* item : section.items) shown = shown || item == &card->item();
    }
    card->set_visible(shown);
    // A hidden card keeps its old highlight; it gets the current query when it is shown again.
    if (shown) card->setQuery(query_);
  }
  noMatches_.set_visible(sections.empty());
  searchField_.setResultCount(settingsItemCount(sections));
}

void SettingsPage::refreshDefaults() {
  for (auto* title : titles_) {
    title->setAtFactoryDefaults(resetter_.isAtFactoryDefaults(title->group()));
  }
}

void SettingsPage::resetGroup(SettingsGroup group) {
  const std::weak_ptr<bool> alive = alive_;
  resetter_.reset(group).then(
      [this, alive, group](const SettingsResetter::UndoOperation& undo) {
        if (alive.expired()) return;
        RouteOverlay* overlay = RouteOverlay::maybeOf(*this);
        if (overlay == nullptr) return;
        overlay->messages().hideCurrent();
        TransientMessage message;
        message.text = settingsGroupResetMessage(group);
        message.actionLabel = "Undo";
        // Captures the undo but not the page, so the button still works if the page is destroyed
        // while the message is up.
        message.onAction = [undo] {
          logSettingsFailure(undo(), "the settings the undo restores");
        };
        message.duration = kUndoDuration;
        overlay->messages().showMessage(std::move(message));
      },
      [group](std::exception_ptr error) {
        AppLogService::instance().log("SettingsPage: could not reset the " +
                                      std::string(settingsGroupTitle(group)) +
                                      " settings: " + errorText(error));
      });
}

void SettingsPage::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // The scope is looked up from the page's place in the widget tree, so the lookup is repeated
  // whenever the page is attached, moved or detached.
  followActiveRoot();
}

void SettingsPage::followActiveRoot() {
  // Drops the listener on the former scope first; otherwise it would go on switching the handlers
  // alongside the new one.
  activeRootConnection_.disconnect();
  ActiveRootDestinationScope* scope = ActiveRootDestinationScope::maybeOf(*this);
  if (scope == nullptr) {
    handlers_.setEnabled(true);  // without the shell's scope the page counts as current
    return;
  }
  auto update = [this, scope] {
    handlers_.setEnabled(scope->index() == kSettingsDestinationIndex);
  };
  // Called once by hand so that the handlers are right before the scope's first notification.
  update();
  activeRootConnection_ = scope->addListener(update);
}

}  // namespace vv
