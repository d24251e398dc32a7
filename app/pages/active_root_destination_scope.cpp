/*
 * Publishes the notifier's address on a widget under one key when it is built and replaces it with
 * null when it is destroyed. The widget is held by reference, so it must outlive the scope.
 */
#include "app/pages/active_root_destination_scope.h"

#include "app/platform/gtk/widget_scope.h"

namespace vv {
namespace {
constexpr const char* kScopeKey = "vv-active-root-destination";
}  // namespace

ActiveRootDestinationScope::ActiveRootDestinationScope(Gtk::Widget& stack, int index)
    : ValueNotifier<int>(index), stack_(stack) {
  publishScope(stack_, kScopeKey, this);
}

ActiveRootDestinationScope::~ActiveRootDestinationScope() {
  publishScope<ActiveRootDestinationScope>(stack_, kScopeKey, nullptr);
}

ActiveRootDestinationScope* ActiveRootDestinationScope::maybeOf(const Gtk::Widget& widget) {
  return findScope<ActiveRootDestinationScope>(widget, kScopeKey);
}

}  // namespace vv
