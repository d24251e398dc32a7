#include "app/controllers/search/gtk/highlighted_text.h"

#include "app/controllers/search/list_text_filter.h"

namespace vv {

HighlightedText::HighlightedText(std::string text, std::string query, SearchHighlightColors colors)
    : text_(std::move(text)), query_(std::move(query)), colors_(colors) {
  set_xalign(0.0f);
  update();
}

void HighlightedText::setText(std::string text, std::string query) {
  if (text == text_ && query == query_) return;
  text_ = std::move(text);
  query_ = std::move(query);
  update();
}

void HighlightedText::setHighlightColors(SearchHighlightColors colors) {
  if (colors == colors_) return;
  colors_ = colors;
  update();
}

void HighlightedText::update() {
  set_markup(highlightedMarkup(buildHighlightedSpans(query_, text_), colors_));
}

}  // namespace vv
