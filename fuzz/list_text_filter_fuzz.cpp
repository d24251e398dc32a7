// The list filter's text functions: folding with its map back to the source (`foldText`), the
// match test, the highlighted pieces a result label shows (`buildHighlightedSpans`) and their
// Pango markup (`highlightedMarkup`), which must parse back to exactly the label's text.
// Input: UTF-8 query, byte 0xFF (never part of UTF-8), the list text (any bytes).

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/controllers/search/highlighted_markup.h"
#include "app/controllers/search/list_text_filter.h"
#include "app/controllers/search/regex_text.h"
#include "app/controllers/search/text_folding.h"
#include "app/controllers/search/utf16.h"
#include "fuzz/fuzz_support.h"

namespace {

using vv::HighlightedSpan;

void checkFolding(const std::u16string& source) {
  const vv::FoldedText folded = vv::foldText(source);
  VV_FUZZ_CHECK(folded.starts.size() == folded.text.size());
  VV_FUZZ_CHECK(folded.ends.size() == folded.text.size());
  for (size_t i = 0; i < folded.text.size(); ++i) {
    VV_FUZZ_CHECK(folded.starts[i] < folded.ends[i]);
    VV_FUZZ_CHECK(folded.ends[i] <= source.size());
    if (i > 0) {
      VV_FUZZ_CHECK(folded.starts[i - 1] <= folded.starts[i]);
      VV_FUZZ_CHECK(folded.ends[i - 1] <= folded.ends[i]);
    }
  }
}

// What a label shows of the markup: its text, and how many highlighted spans it has.
struct MarkupContent {
  std::string text;
  int spans = 0;
  int depth = 0;
};

void onStart(GMarkupParseContext*, const gchar* element, const gchar** names, const gchar**,
             gpointer data, GError**) {
  auto& content = *static_cast<MarkupContent*>(data);
  ++content.depth;
  if (std::strcmp(element, "markup") == 0) return;
  VV_FUZZ_CHECK(std::strcmp(element, "span") == 0);
  VV_FUZZ_CHECK(content.depth == 2);  // spans are never nested
  int attributes = 0;
  for (const gchar** name = names; *name; ++name) ++attributes;
  VV_FUZZ_CHECK(attributes == 3);
  ++content.spans;
}

void onEnd(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
  --static_cast<MarkupContent*>(data)->depth;
}

void onText(GMarkupParseContext*, const gchar* text, gsize length, gpointer data, GError**) {
  static_cast<MarkupContent*>(data)->text.append(text, length);
}

// The markup parser reads every line break as "\n".
std::string withLineFeeds(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void checkMarkup(const std::vector<HighlightedSpan>& spans, const std::string& shown) {
  const std::string markup = vv::highlightedMarkup(spans, {0xFF336699, 0xFFFFEEDD});
  const std::string document = "<markup>" + markup + "</markup>";
  GMarkupParser parser{};
  parser.start_element = onStart;
  parser.end_element = onEnd;
  parser.text = onText;
  MarkupContent content;
  GMarkupParseContext* context = g_markup_parse_context_new(&parser, {}, &content, nullptr);
  GError* error = nullptr;
  const bool parsed = g_markup_parse_context_parse(context, document.data(),
                                                   static_cast<gssize>(document.size()), &error) &&
                      g_markup_parse_context_end_parse(context, &error);
  if (!parsed) std::fprintf(stderr, "markup does not parse: %s\n", error->message);
  VV_FUZZ_CHECK(parsed);
  g_markup_parse_context_free(context);

  int highlighted = 0;
  for (const auto& span : spans) highlighted += span.highlighted;
  VV_FUZZ_CHECK(content.spans == highlighted);
  VV_FUZZ_CHECK(content.text == withLineFeeds(shown));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parts = vv::fuzz::split(vv::fuzz::asText(data, size), '\xFF', 2);
  const std::string query(parts[0]);
  const std::string text(parts[1]);
  const std::u16string source = vv::toUtf16(text);
  checkFolding(source);
  checkFolding(vv::toUtf16(query));

  const auto spans = vv::buildHighlightedSpans(query, text);
  const bool blank = vv::foldText(vv::trimWhiteSpace(vv::toUtf16(query))).text.empty();
  std::string joined;
  bool anyHighlighted = false;
  for (const auto& span : spans) {
    VV_FUZZ_CHECK(!span.text.empty() || spans.size() == 1);
    joined += span.text;
    anyHighlighted |= span.highlighted;
  }
  // The pieces spell the text (malformed UTF-8 as U+FFFD once it is highlighted at all).
  const std::string shown = blank ? text : vv::toUtf8(source);
  VV_FUZZ_CHECK(joined == shown);
  VV_FUZZ_CHECK(vv::searchTextMatches(text, query) == (blank || anyHighlighted));
  if (blank) VV_FUZZ_CHECK(spans.size() == 1 && !spans[0].highlighted);

  // A label's markup: escaped text that reads back as the text itself. Markup cannot carry a NUL
  // and the parser wants UTF-8, so those texts are left out.
  if (shown.find('\0') == std::string::npos && g_utf8_validate(shown.data(), shown.size(), nullptr))
    checkMarkup(spans, shown);
  return 0;
}
