/*
 * Stores the window's bounds and maximised flag under separate preference keys and reads them
 * back. Restoring runs from the stored values through validation against the current displays to
 * the window; saving asks the window for its state, then writes the keys one after another. A
 * single timer merges bursts of save requests, and saving or disposing cancels it.
 */
#include "app/services/window_state/window_state_service.h"

#include "app/services/log/app_log_service.h"
#include "app/services/window_state/window_bounds_validation.h"
#include "base/error_text.h"

namespace vv {

namespace {

// Position and size are asked for only when there are no normal bounds. Each step that still needs
// the window captures its shared pointer, so it lives until the last question is asked.
Future<Rect> captureBounds(std::shared_ptr<WindowStateWindowAdapter> window) {
  return window->getNormalBounds().chain([window](const std::optional<Rect>& normal) {
    if (normal) return Future<Rect>::ready(*normal);
    return window->getPosition().chain([window](const Point& position) {
      return window->getSize().chain([position](const Size& size) {
        return Future<Rect>::ready({position.x, position.y, size.width, size.height});
      });
    });
  });
}

}  // namespace

WindowStateService::WindowStateService(PreferencesStore& store,
                                       std::shared_ptr<WindowStateWindowAdapter> window,
                                       std::shared_ptr<WindowDisplayBoundsProvider> displays,
                                       Millis saveDelay, Scheduler& scheduler)
    : store_(store),
      window_(std::move(window)),
      displays_(std::move(displays)),
      saveDelay_(saveDelay),
      scheduler_(scheduler) {}

WindowStateService::~WindowStateService() {
  dispose();
}

Future<std::optional<WindowRestoreState>> WindowStateService::restore() {
  auto x = store_.getDouble(kWindowStateXKey);
  auto y = store_.getDouble(kWindowStateYKey);
  auto width = store_.getDouble(kWindowStateWidthKey);
  auto height = store_.getDouble(kWindowStateHeightKey);
  // All four numbers must be present to describe a rectangle; only the maximised flag may be
  // missing, and then counts as false.
  if (!x || !y || !width || !height)
    return Future<std::optional<WindowRestoreState>>::ready(std::nullopt);
  Rect saved{*x, *y, *width, *height};
  bool maximized = store_.getBool(kWindowStateIsMaximizedKey).value_or(false);
  return displays_->getAvailableDisplayBounds().chain(
      [saved, maximized](const std::vector<Rect>& displays) {
        std::optional<WindowRestoreState> result;
        if (auto bounds = validateWindowBounds(saved, displays))
          result = WindowRestoreState{*bounds, maximized};
        return Future<std::optional<WindowRestoreState>>::ready(result);
      });
}

Future<bool> WindowStateService::restoreAndApply() {
  auto window = window_;
  return restore().chain([window](const std::optional<WindowRestoreState>& state) {
    if (!state) return Future<bool>::ready(false);
    bool maximized = state->maximized;
    // Bounds go first, so that the window already has its restored size to return to when it is
    // maximised afterwards.
    return window->setBounds(state->bounds).chain([window, maximized](const Unit&) {
      auto done = [](const Unit&) { return Future<bool>::ready(true); };
      if (maximized) return window->maximize().chain(done);
      return Future<bool>::ready(true);
    });
  });
}

void WindowStateService::scheduleSave() {
  // Each request pushes the save back: with a delay of 400 ms, requests at 0, 300 and 600 ms give
  // one save at 1000 ms.
  timer_.cancel();
  timer_ = scheduler_.postDelayed(saveDelay_, [this] {
    save().then(nullptr, [](std::exception_ptr error) {
      AppLogService::instance().log("WindowStateService: saving the window state failed: " +
                                    errorText(error));
    });
  });
}

Future<Unit> WindowStateService::save() {
  timer_.cancel();
  // Captures no `this`: a save may finish after the service is gone.
  auto window = window_;
  PreferencesStore* store = &store_;
  return window->isMaximized().chain([window, store](const bool& maximized) {
    return captureBounds(window).chain([store, maximized](const Rect& bounds) {
      // The writes form a chain, each started from the completion of the one before, with the flag
      // last.
      return store->setDouble(kWindowStateXKey, bounds.x)
          .chain(
              [store, bounds](const Unit&) { return store->setDouble(kWindowStateYKey, bounds.y); })
          .chain([store, bounds](const Unit&) {
            return store->setDouble(kWindowStateWidthKey, bounds.width);
          })
          .chain([store, bounds](const Unit&) {
            return store->setDouble(kWindowStateHeightKey, bounds.height);
          })
          .chain([store, maximized](const Unit&) {
            return store->setBool(kWindowStateIsMaximizedKey, maximized);
          });
    });
  });
}

Future<Unit> WindowStateService::flushPendingSave() {
  // The timer doubles as the record of an unsaved change. Inactive means no save is waiting,
  // though one already started may still be writing.
  if (!timer_.isActive()) return readyUnit();
  return save();
}

void WindowStateService::dispose() {
  timer_.cancel();
}

}  // namespace vv
