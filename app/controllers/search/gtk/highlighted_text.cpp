/*
 * Shows text with its query matches highlighted in theme colours. The raw text, query and colours
 * are kept, and a change to them rebuilds the whole markup.
 */
#include "app/controllers/search/gtk/highlighted_text.h"

#include <gtkmm/stylecontext.h>

#include <cmath>

#include "app/controllers/search/list_text_filter.h"

namespace vv {
namespace {

// Drops the colour's alpha and always writes FF: red 1.0, green 0.5 and blue 0 give 0xFFFF8000, as
// 127.5 rounds to 128.
std::uint32_t argbOf(const Gdk::RGBA& rgba) {
  auto channel = [](double value) { return std::uint32_t(std::lround(value * 255.0)); };
  return 0xFF000000u | (channel(rgba.get_red()) << 16) | (channel(rgba.get_green()) << 8) |
         channel(rgba.get_blue());
}

}  // namespace

SearchHighlightColors searchHighlightColorsOf(Gtk::Widget& widget) {
  SearchHighlightColors colors;
  auto style = widget.get_style_context();
  Gdk::RGBA color;
  // Without the theme's colours the plain secondary roles, as a scheme without containers would.
  if (style->lookup_color("secondary_container", color) ||
      style->lookup_color("secondary", color)) {
    colors.background = argbOf(color);
  }
  if (style->lookup_color("on_secondary_container", color) ||
      style->lookup_color("on_secondary", color)) {
    colors.foreground = argbOf(color);
  }
  return colors;
}


HighlightedText::HighlightedText(std::string text, std::string query, SearchHighlightColors colors)
    : text_(std::move(text)), query_(std::move(query)), colors_(colors) {
  set_xalign(0.0f);
  update();
}

void HighlightedText::setText(std::string text, std::string query) {
  // Unchanged input returns early and spares the search and markup rebuild.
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
