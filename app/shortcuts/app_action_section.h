#pragma once
// The six sections of the action catalogue. Declaration order is the display order of the
// shortcuts dialog.

#include <array>
#include <cstdint>
#include <string>

namespace vv {

class AppActionSection {
 public:
  enum Value : uint8_t { general, resources, pdfViewer, webViewer, settings, about };
  static constexpr size_t count = 6;

  constexpr AppActionSection(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  static const std::array<AppActionSection, count>& values();

  const std::string& title() const;
  // Whether two sections share key space: the same section, either one `general`, or the pairs
  // {resources, pdfViewer} and {resources, webViewer}. Every conflict rule is limited to these.
  bool overlaps(AppActionSection other) const;
  // Orders actions competing for one key: the more specific section (higher rank) first.
  int dispatchRank() const;

 private:
  Value value_;
};

}  // namespace vv
