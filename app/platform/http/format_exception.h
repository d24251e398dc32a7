#pragma once
// Content that does not have the expected form: malformed UTF-8, a JSON document of the wrong
// shape.

#include <stdexcept>
#include <string>

namespace vv {

class FormatException : public std::runtime_error {
 public:
  explicit FormatException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vv
