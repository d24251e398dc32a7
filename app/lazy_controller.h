#pragma once
// A controller the application root creates on first use and owns until it disposes it.

#include <functional>
#include <memory>

namespace vv {

template <class T>
class LazyController {
 public:
  explicit LazyController(std::function<std::unique_ptr<T>()> create)
      : create_(std::move(create)) {}

  T& get() {
    if (!value_) value_ = create_();
    return *value_;
  }
  bool exists() const { return value_ != nullptr; }
  void dispose() { value_.reset(); }

 private:
  std::function<std::unique_ptr<T>()> create_;
  std::unique_ptr<T> value_;
};

}  // namespace vv
