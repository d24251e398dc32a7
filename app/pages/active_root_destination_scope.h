#pragma once
// The current root destination index, published by the shell on its page stack: a page finds it
// with `maybeOf(*this)` once it is in the stack and listens to learn whether it is the visible
// root page. UI thread only.

#include <gtkmm/widget.h>

#include "base/change_notifier.h"

namespace vv {

class ActiveRootDestinationScope : public ValueNotifier<int> {
 public:
  // Publishes the scope on `stack`; withdrawn when the scope ends.
  ActiveRootDestinationScope(Gtk::Widget& stack, int index);
  ~ActiveRootDestinationScope() override;
  ActiveRootDestinationScope(const ActiveRootDestinationScope&) = delete;
  ActiveRootDestinationScope& operator=(const ActiveRootDestinationScope&) = delete;

  int index() const { return value(); }

  // The scope above `widget`, or null.
  static ActiveRootDestinationScope* maybeOf(const Gtk::Widget& widget);

 private:
  Gtk::Widget& stack_;
};

}  // namespace vv
