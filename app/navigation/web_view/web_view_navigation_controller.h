#pragma once
// Search and scrolling of an embedded web page, through the small script object the page defines,
// `window.__velvarineNavigation`. The controller asks the page for its visible text, finds the
// query in it and tells the page which ranges to highlight and which one is current; every
// highlight carries the generation of the text it was found in, so that the page can ignore a
// request made for text it has since replaced. Only platforms with an embedded browser create one;
// on Linux none exists. UI thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/web_view/web_view_controller.h"
#include "base/change_notifier.h"

namespace vv {

// A match in the page text: UTF-16 code units (as the page's own strings count), end exclusive.
struct WebTextRange {
  int start = 0;
  int end = 0;
  bool operator==(const WebTextRange&) const = default;
};

class WebViewNavigationController : public ChangeNotifier {
 public:
  // The name the page's script object goes by.
  static constexpr const char* kBridge = "window.__velvarineNavigation";

  explicit WebViewNavigationController(std::shared_ptr<WebViewController> webView);
  WebViewNavigationController(const WebViewNavigationController&) = delete;
  WebViewNavigationController& operator=(const WebViewNavigationController&) = delete;

  const std::string& query() const { return query_; }
  const std::optional<std::u16string>& pageText() const { return pageText_; }
  int textGeneration() const { return textGeneration_; }
  const std::vector<WebTextRange>& matches() const { return matches_; }
  std::optional<int> currentIndex() const { return currentIndex_; }
  bool isRequestingText() const { return requestingText_; }
  const std::optional<std::vector<WebTextRange>>& highlightedMatches() const {
    return highlightedMatches_;
  }
  bool isDisposed() const { return disposed_; }
  // Whether the page has loaded and its script object answers: the platform's web view says so.
  bool isPageReady() const { return pageReady_; }
  void setPageReady(bool ready);

  // A new query: the page is asked for its text, or the search is cleared when the query finds
  // nothing to look for (empty, white space only).
  void search(const std::string& text);
  void clearSearch();
  // With a current match, the one after or before it; without one, nothing.
  void goToNextMatch();
  void goToPreviousMatch();
  // Only for an index within the matches.
  void goToMatch(int index);
  // One screen forward or back; to the top or to the bottom.
  void scrollPage(bool forward);
  void scrollToEdge(bool toEnd);

  // The page's answer to a text request: its visible text and that text's generation. An answer
  // nobody waits for any more (the search was cleared) or older than the text in hand is
  // ignored.
  void receivePageText(int generation, std::u16string text);

  void dispose();

 private:
  void requestText();
  void highlight();
  void run(const std::string& call);
  void notify();

  std::shared_ptr<WebViewController> webView_;
  std::string query_;
  std::optional<std::u16string> pageText_;
  int textGeneration_ = 0;
  std::vector<WebTextRange> matches_;
  std::optional<int> currentIndex_;
  bool requestingText_ = false;
  std::optional<std::vector<WebTextRange>> highlightedMatches_;
  bool pageReady_ = false;
  bool disposed_ = false;
};

}  // namespace vv
