#pragma once
// The text of an error, for log lines and messages.

#include <exception>
#include <string>

namespace vv {

// `what()` of a standard exception, or "Unknown error" for anything else (and for no error).
std::string errorText(std::exception_ptr error);
std::string errorText(const std::exception& error);

}  // namespace vv
