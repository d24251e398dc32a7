#pragma once
// The viewer's banners when its host gives no builders: a spinner with the amount read while the
// document opens, and the failure's text when it cannot be opened. Both are managed widgets.

#include <gtkmm/widget.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace vv {

Gtk::Widget* defaultPdfLoadingBanner(int64_t bytesLoaded, std::optional<int64_t> totalBytes);
Gtk::Widget* defaultPdfErrorBanner(std::exception_ptr error, const std::string& stackTrace);

}  // namespace vv
