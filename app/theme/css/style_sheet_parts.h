#pragma once
// The pieces of the application style sheet, in the order app_style_sheet.cpp joins them.

#include <string_view>

namespace vv::style_sheet {

std::string_view styleSheetBase();
std::string_view styleSheetControls();
std::string_view styleSheetContainers();

}  // namespace vv::style_sheet
