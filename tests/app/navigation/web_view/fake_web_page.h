#pragma once
// A loaded web page as the navigation controller's bridge sees it, for tests.

#include <cstdio>
#include <string>
#include <vector>

#include "app/navigation/web_view/web_view_navigation_controller.h"
#include "base/change_notifier.h"

namespace vv::testing {

// A page with `window.__velvarineNavigation`: it keeps its text, the generation of that text, the
// highlights and the current one it shows, and its scroll position in screens.
class FakePage : public WebViewController {
 public:
  explicit FakePage(std::u16string text) : text_(std::move(text)) {}

  Future<std::string> runJavaScriptReturningResult(const std::string& script) override {
    calls.push_back(script);
    const std::string prefix = WebViewNavigationController::kBridge;
    if (script.rfind(prefix, 0) != 0) return Future<std::string>::ready("null");
    const std::string call = script.substr(prefix.size());
    int generation = 0, index = 0, step = 0;
    if (call == ".requestText()") {
      ++textRequests;
      if (answersAtOnce && controller != nullptr) answer();
    } else if (call == ".clearSearch()") {
      highlights.clear();
      current = -1;
    } else if (std::sscanf(call.c_str(), ".setCurrent(%d, %d, true)", &generation, &index) == 2) {
      if (generation == generation_) current = index;
    } else if (call.rfind(".highlight(", 0) == 0) {
      if (std::sscanf(call.c_str(), ".highlight(%d,", &generation) == 1 &&
          generation == generation_) {
        highlights = call.substr(call.find('['), call.rfind(']') - call.find('[') + 1);
        current = std::stoi(call.substr(call.rfind(']') + 2));
      }
    } else if (std::sscanf(call.c_str(), ".scrollPage(%d)", &step) == 1) {
      screen += step;
    } else if (call == ".scrollToEdge(false)") {
      screen = 0;
    } else if (call == ".scrollToEdge(true)") {
      screen = 99;
    }
    return Future<std::string>::ready("null");
  }
  std::string nativeIdentifier() const override { return "page-1"; }

  // Sends the text as it is now.
  void answer() { controller->receivePageText(generation_, text_); }
  // The page's content changes: new text, a new generation.
  void replaceText(std::u16string text) {
    text_ = std::move(text);
    ++generation_;
  }
  int generation() const { return generation_; }

  WebViewNavigationController* controller = nullptr;
  bool answersAtOnce = true;
  std::vector<std::string> calls;
  int textRequests = 0;
  std::string highlights;  // the JSON ranges shown, empty for none
  int current = -1;
  int screen = 0;

 private:
  std::u16string text_;
  int generation_ = 7;
};

// The page's navigation as its web view tells of it: a new page loaded.
class FakePageNavigation : public ChangeNotifier {
 public:
  void changed() { notifyListeners(); }
};

}  // namespace vv::testing
