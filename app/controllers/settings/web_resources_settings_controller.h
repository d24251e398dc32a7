#pragma once
// Videos of web resources play in full screen (no view reads it on Linux; it takes part in the
// settings reset). UI thread only; listeners run synchronously on every change, before the store is
// written.

#include "base/future.h"
#include "base/change_notifier.h"
#include "app/platform/preferences_store.h"

namespace vv {

class WebResourcesSettingsController : public ChangeNotifier {
 public:
  // `store` must outlive the controller.
  WebResourcesSettingsController(bool playVideosInFullScreen, PreferencesStore& store)
      : _playVideosInFullScreen(playVideosInFullScreen), _store(store) {}

  // The stored value; false when absent.
  static bool readInitialPlayVideosInFullScreen(const PreferencesStore& store);

  bool playVideosInFullScreen() const { return _playVideosInFullScreen; }

  // A changed value is set, notified and written; completes when the store has written.
  Future<Unit> setPlayVideosInFullScreen(bool value);
  // Sets false.
  Future<Unit> resetToFactoryDefaults() { return setPlayVideosInFullScreen(false); }

 private:
  bool _playVideosInFullScreen;
  PreferencesStore& _store;
};

}  // namespace vv
