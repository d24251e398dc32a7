#pragma once
// SettingsPage (root destination 9): the search field, then the settings in their groups, each
// group under a title with its reset button, in a vertically scrolling list. Typing filters the
// items and highlights the query; a group reset offers "Undo" in a snack bar for 8 seconds. The
// settingsSearchField action focuses the search field while Settings is the current root page.
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <sigc++/sigc++.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/pages/settings/settings_controls.h"
#include "app/pages/settings/settings_item_card.h"
#include "app/pages/settings/settings_resetter.h"
#include "app/pages/settings/settings_section_title.h"
#include "app/shortcuts/focus_request.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/widgets/search_field/app_search_field.h"

namespace vv {

class SettingsPage : public Gtk::Box {
 public:
  static constexpr std::chrono::milliseconds kUndoDuration{8000};
  static constexpr const char* kNoMatchesText = "No settings match your search.";

  explicit SettingsPage(SettingsPageDependencies dependencies);
  ~SettingsPage() override;

  const std::string& query() const { return query_; }
  AppSearchField& searchField() { return searchField_; }
  // The section titles and cards currently shown, in order.
  std::vector<SettingsSectionTitle*> visibleSectionTitles();
  std::vector<SettingsItemCard*> visibleCards();
  SettingsSectionTitle& sectionTitle(SettingsGroup group);
  SettingsItemCard& card(SettingsControl control);
  const Gtk::Label& noMatchesLabel() const { return noMatches_; }

  // Resets `group` and offers its undo (what the section's reset button does).
  void resetGroup(SettingsGroup group);

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  AppSearchFieldOptions searchFieldOptions();
  void setQuery(const std::string& query);
  void applyQuery();
  void refreshDefaults();
  void followActiveRoot();

  SettingsPageDependencies deps_;
  SettingsResetter resetter_;
  std::string query_;
  FocusRequest focusRequest_;

  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_;
  AppSearchField searchField_;
  Gtk::Label noMatches_;
  std::vector<SettingsSectionTitle*> titles_;  // managed by list_
  std::vector<SettingsItemCard*> cards_;       // managed by list_
  AppActionHandlers handlers_;
  sigc::connection activeRootConnection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
