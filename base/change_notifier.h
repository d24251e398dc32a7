#pragma once
// Change notification for controllers and services (GTK-free, on sigc++).

#include <sigc++/sigc++.h>

namespace vv {

class ChangeNotifier {
 public:
  virtual ~ChangeNotifier() = default;
  // Listeners run synchronously on every notification. Connect with a sigc::trackable slot or keep
  // the returned connection so that the listener ends with its owner.
  sigc::connection addListener(sigc::slot<void()> listener) { return changed_.connect(listener); }
  sigc::signal<void()>& signalChanged() { return changed_; }

 protected:
  void notifyListeners() { changed_.emit(); }

 private:
  sigc::signal<void()> changed_;
};

// A single value whose listeners hear of each change.
template <class T>
class ValueNotifier : public ChangeNotifier {
 public:
  explicit ValueNotifier(T initial = T{}) : value_(std::move(initial)) {}
  const T& value() const { return value_; }
  // Notifies only when the value changes.
  void setValue(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    notifyListeners();
  }

 private:
  T value_;
};

}  // namespace vv
