#pragma once
// One settings item as a card: its icon, the label and the description with the search query's
// occurrences highlighted, and its control at the end. UI thread only.

#include <gtkmm/box.h>

#include <string>

#include "app/controllers/search/gtk/highlighted_text.h"
#include "app/pages/settings/settings_catalog.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class SettingsItemCard : public Gtk::Box {
 public:
  // `control` is a managed widget; the card takes it.
  SettingsItemCard(const SettingsItem& item, Gtk::Widget& control);

  const SettingsItem& item() const { return item_; }
  void setQuery(const std::string& query);
  const HighlightedText& labelText() const { return label_; }
  const HighlightedText& descriptionText() const { return description_; }
  Gtk::Widget& control() { return control_; }

 protected:
  void on_style_updated() override;

 private:
  const SettingsItem& item_;
  MaterialIcon icon_;
  Gtk::Box texts_;
  HighlightedText label_;
  HighlightedText description_;
  Gtk::Widget& control_;
};


}  // namespace vv
