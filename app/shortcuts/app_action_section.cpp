/*
 * Gives each section its title, its place in the display order, its rank among competing actions
 * and the test for shared key space.
 */
#include "app/shortcuts/app_action_section.h"

namespace vv {

const std::array<AppActionSection, AppActionSection::count>& AppActionSection::values() {
  static const std::array<AppActionSection, count> all{general,   resources, pdfViewer,
                                                       webViewer, settings,  about};
  return all;
}

const std::string& AppActionSection::title() const {
  // Indexed by the enumerator's value, so the order must match `Value`.
  static const std::array<std::string, count> titles{"General",    "Resources", "PDF Viewer",
                                                     "Web Viewer", "Settings",  "About Velvarine"};
  return titles[value_];
}

// Symmetric in its arguments. The PDF viewer, web viewer, settings and about sections do not
// overlap one another, which is why the search field of each can use primary+F.
bool AppActionSection::overlaps(AppActionSection other) const {
  if (value_ == other.value_ || value_ == general || other.value_ == general) return true;
  auto pair = [&](Value a, Value b) {
    return (value_ == a && other.value_ == b) || (value_ == b && other.value_ == a);
  };
  return pair(resources, pdfViewer) || pair(resources, webViewer);
}

int AppActionSection::dispatchRank() const {
  switch (value_) {
    case general:
      return 0;
    case resources:
      return 1;
    case pdfViewer:
    case webViewer:
    case settings:
      return 2;
    case about:
      return 3;
  }
  // Reached only if the value is no declared enumerator; it then ranks like `general`.
  return 0;
}

}  // namespace vv
