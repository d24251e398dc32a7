#pragma once
// An invalid argument, naming the argument when there is one. `what()` reads
// "Invalid argument (name): message", or "Invalid argument: message" without a name.

#include <stdexcept>
#include <string>

namespace vv {

class ArgumentError : public std::invalid_argument {
 public:
  explicit ArgumentError(std::string message, std::string name = {})
      : std::invalid_argument(format(message, name)),
        message_(std::move(message)),
        name_(std::move(name)) {}

  const std::string& message() const { return message_; }
  const std::string& name() const { return name_; }

 private:
  static std::string format(const std::string& message, const std::string& name) {
    return name.empty() ? "Invalid argument: " + message
                        : "Invalid argument (" + name + "): " + message;
  }
  std::string message_;
  std::string name_;
};

}  // namespace vv
