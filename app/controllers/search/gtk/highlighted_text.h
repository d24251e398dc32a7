#pragma once
// `HighlightedText`: a label showing a list text with the occurrences of the filter query
// highlighted (bold, on the highlight background). The text keeps the label's own style.

#include <gtkmm/label.h>

#include <string>

#include "app/controllers/search/highlighted_markup.h"

namespace vv {

// The highlight of search matches in the theme shown at `widget`: bold on the secondary container.
SearchHighlightColors searchHighlightColorsOf(Gtk::Widget& widget);

class HighlightedText : public Gtk::Label {
 public:
  HighlightedText(std::string text, std::string query, SearchHighlightColors colors);

  void setText(std::string text, std::string query);
  // For a change of theme.
  void setHighlightColors(SearchHighlightColors colors);

 private:
  void update();

  std::string text_;
  std::string query_;
  SearchHighlightColors colors_;
};

}  // namespace vv
