#pragma once
// Tells a PDF page whether it is on screen. The resources hub keeps one scope per PDF panel,
// visible while that panel is the active one, and hands it to the page it builds. GTK-free.
//
//   bool visible = PdfViewerVisibilityScope::isVisibleOf(scope, sigc::mem_fun(*this, &Page::rebuild));
//
// Both lookups answer true when there is no scope.

#include <sigc++/sigc++.h>

namespace vv {

class PdfViewerVisibilityScope {
 public:
  explicit PdfViewerVisibilityScope(bool isVisible = true) : isVisible_(isVisible) {}
  PdfViewerVisibilityScope(const PdfViewerVisibilityScope&) = delete;
  PdfViewerVisibilityScope& operator=(const PdfViewerVisibilityScope&) = delete;

  bool isVisible() const { return isVisible_; }
  // Notifies the dependants only when the value changes.
  void setVisible(bool isVisible) {
    if (isVisible == isVisible_) return;
    isVisible_ = isVisible;
    changed_.emit();
  }

  // The scope's value; `dependant` runs whenever it changes afterwards (connect it once, with a
  // trackable slot or by keeping the returned connection in `connection`).
  static bool isVisibleOf(PdfViewerVisibilityScope* scope, const sigc::slot<void()>& dependant,
                          sigc::connection* connection = nullptr) {
    if (!scope) return true;
    sigc::connection made = scope->changed_.connect(dependant);
    if (connection) *connection = made;
    return scope->isVisible_;
  }
  // The scope's value now, without depending on it.
  static bool isVisibleNowOf(const PdfViewerVisibilityScope* scope) {
    return scope ? scope->isVisible_ : true;
  }

 private:
  bool isVisible_;
  sigc::signal<void()> changed_;
};

}  // namespace vv
