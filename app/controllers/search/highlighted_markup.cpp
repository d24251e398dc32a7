/*
 * Turns spans into one Pango string, escaping each text separately so that its special characters
 * cannot break the tags.
 */
#include "app/controllers/search/highlighted_markup.h"

#include <glib.h>

#include <cstdio>

namespace vv {
namespace {

std::string escaped(const std::string& text) {
  gchar* escapedText = g_markup_escape_text(text.data(), static_cast<gssize>(text.size()));
  std::string result(escapedText);
  // GLib allocates the escaped copy, so it is freed after being copied.
  g_free(escapedText);
  return result;
}

std::string hexColor(std::uint32_t argb) {
  // Exactly '#', six digits and the terminator; masking off alpha keeps it fitting: 0xFF1A2B3C
  // gives #1A2B3C.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(argb & 0xFFFFFF));
  return buffer;
}

}  // namespace

std::string highlightedMarkup(const std::vector<HighlightedSpan>& spans,
                              const SearchHighlightColors& colors) {
  const std::string open = "<span background=\"" + hexColor(colors.background) +
                           "\" foreground=\"" + hexColor(colors.foreground) + "\" weight=\"bold\">";
  std::string markup;
  for (const auto& span : spans) {
    if (span.highlighted) {
      markup += open + escaped(span.text) + "</span>";
    } else {
      markup += escaped(span.text);
    }
  }
  return markup;
}

}  // namespace vv
