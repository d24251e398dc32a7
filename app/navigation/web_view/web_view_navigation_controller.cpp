/*
 * Runs a text search over an embedded page by exchanging calls with the page's script object. A
 * search only sends a request; the answer arrives later through receivePageText(), which finds the
 * matches, makes the first one current and sends the ranges back for highlighting. State changes
 * are announced to listeners before the matching script call goes out. After dispose() neither
 * listeners nor the page are called.
 */
#include "app/navigation/web_view/web_view_navigation_controller.h"

#include "app/controllers/search/utf16.h"
#include "app/controllers/search/web_search_pattern.h"
#include "pdf/engine/search/compiled_text_pattern.h"

namespace vv {
namespace {

// Matches 0-4 and 9-13 become `[[0,4],[9,13]]`; no matches give `[]`.
std::string rangesJson(const std::vector<WebTextRange>& ranges) {
  std::string json = "[";
  for (size_t i = 0; i < ranges.size(); ++i) {
    if (i > 0) json += ",";
    json += "[" + std::to_string(ranges[i].start) + "," + std::to_string(ranges[i].end) + "]";
  }
  return json + "]";
}

}  // namespace

WebViewNavigationController::WebViewNavigationController(std::shared_ptr<WebViewController> webView)
    : webView_(std::move(webView)) {}

void WebViewNavigationController::setPageReady(bool ready) {
  if (ready == pageReady_) return;
  pageReady_ = ready;
  notify();
}

// Repeating the current query does nothing. A query of white space only ends in clearSearch(), so
// query() is empty afterwards. Otherwise the previous query's matches stay until the page's answer
// replaces them.
void WebViewNavigationController::search(const std::string& text) {
  if (text == query_) return;
  query_ = text;
  const auto pattern = webSearchPattern(toUtf16(text));
  if (!pattern || pattern->isEmpty()) {
    clearSearch();
    return;
  }
  requestText();
}

void WebViewNavigationController::requestText() {
  // Set before the script call, since receivePageText() drops answers while it is false.
  requestingText_ = true;
  notify();
  run(".requestText()");
}

void WebViewNavigationController::clearSearch() {
  // The text generation is not reset here, so text older than the last one received is still
  // refused in a later search.
  highlightedMatches_.reset();
  query_.clear();
  pageText_.reset();
  matches_.clear();
  currentIndex_.reset();
  requestingText_ = false;
  notify();
  run(".clearSearch()");
}

// An answer with an equal generation is accepted, because a new query may ask for unchanged text:
// with generation 3 in hand, 3 and 4 are taken and 2 is dropped.
void WebViewNavigationController::receivePageText(int generation, std::u16string text) {
  // Late for a cleared search, or text the page has replaced since.
  if (disposed_ || !requestingText_ || generation < textGeneration_) return;
  requestingText_ = false;
  textGeneration_ = generation;
  matches_.clear();
  // Uses the query as it is now, not as it was when the text was requested. If two searches were
  // sent in a row, the first accepted answer serves the newer query and the second finds no
  // request open.
  const auto pattern = webSearchPattern(toUtf16(query_));
  if (pattern && !pattern->isEmpty()) {
    try {
      for (const TextRange& range : CompiledTextPattern(*pattern).findAll(text)) {
        matches_.push_back({range.start, range.end});
      }
    } catch (const std::invalid_argument&) {
      // A pattern built from escaped text always compiles; nothing found otherwise.
    }
  }
  pageText_ = std::move(text);
  currentIndex_ = matches_.empty() ? std::nullopt : std::optional<int>(0);
  notify();
  highlight();  // also with no match: the old highlights go
}

// There is no wrap-around: goToMatch() refuses the index after the last match, as it does -1.
void WebViewNavigationController::goToNextMatch() {
  if (currentIndex_) goToMatch(*currentIndex_ + 1);
}

void WebViewNavigationController::goToPreviousMatch() {
  if (currentIndex_) goToMatch(*currentIndex_ - 1);
}

void WebViewNavigationController::goToMatch(int index) {
  if (index < 0 || index >= static_cast<int>(matches_.size())) return;
  currentIndex_ = index;
  notify();
  // When the page already has these ranges, only the current one is sent. They can differ when a
  // listener moves to a match during the notification in receivePageText(), before highlight() has
  // run.
  if (highlightedMatches_ == matches_) {
    run(".setCurrent(" + std::to_string(textGeneration_) + ", " + std::to_string(index) +
        ", true)");
  } else {
    highlight();
  }
}

// One match at 0-4 in generation 3 gives `.highlight(3, [[0,4]], 0, true)`; a current index of -1
// stands for none.
void WebViewNavigationController::highlight() {
  highlightedMatches_ = matches_;
  run(".highlight(" + std::to_string(textGeneration_) + ", " + rangesJson(matches_) + ", " +
      std::to_string(currentIndex_.value_or(-1)) + ", true)");
}

void WebViewNavigationController::scrollPage(bool forward) {
  run(".scrollPage(" + std::string(forward ? "1" : "-1") + ")");
}

void WebViewNavigationController::scrollToEdge(bool toEnd) {
  run(".scrollToEdge(" + std::string(toEnd ? "true" : "false") + ")");
}

void WebViewNavigationController::run(const std::string& call) {
  // The page's answer is of no use here: the text comes back through receivePageText.
  if (disposed_ || !webView_) return;
  webView_->runJavaScriptReturningResult(std::string(kBridge) + call);
}

void WebViewNavigationController::notify() {
  if (!disposed_) notifyListeners();
}

void WebViewNavigationController::dispose() {
  disposed_ = true;
  signalChanged().clear();
}

}  // namespace vv
