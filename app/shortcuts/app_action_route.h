#pragma once
// The route (page frame, dialog, popover, menu) that contains a set of action handlers. The view
// layer implements it over its stack of routes.

namespace vv {

class AppActionRoute {
 public:
  virtual ~AppActionRoute() = default;
  // Whether the route is the topmost one, not covered by another route.
  virtual bool isCurrent() const = 0;
};

}  // namespace vv
