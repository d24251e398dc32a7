#pragma once
// What the zoom popover shows and does (GTK-free): the percentage field, the logarithmic slider in
// its 240 x 48 area, the fit buttons and the keys of the field and the slider. The view translates
// its events into these calls, shows `shownState()` and `fieldText()`, and rebuilds when told to.
// UI thread only.

#include <sigc++/sigc++.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/navigation/zoom_target.h"

namespace vv {

// What the popover last showed of its target.
struct ZoomState {
  std::optional<double> zoom;  // none while the target is not ready
  double minZoom = 1.0;
  double maxZoom = 1.0;
  std::vector<std::pair<std::string, double>> fits;  // (label, zoom)

  static ZoomState of(const ZoomTarget& target);
  bool operator==(const ZoomState&) const = default;
};

// The keys the field and the slider react to, as presses (key repeats included).
enum class ZoomPopoverKey { escape, left, right, up, down, other };

// The slider area and its track.
inline constexpr double kZoomSliderAreaWidth = 240;
inline constexpr double kZoomSliderAreaHeight = 48;
inline constexpr double kZoomSliderPadding = 12;
inline constexpr double kZoomSliderTrackWidth = kZoomSliderAreaWidth - 2 * kZoomSliderPadding;
// A drag farther than this above or below the centre line moves in fine steps.
inline constexpr double kZoomSliderFineDragDistance = 48;
inline constexpr double kZoomSliderFineDragFactor = 0.25;

// The field takes digits only, at most 4 of them.
inline constexpr size_t kZoomFieldMaxLength = 4;
std::string zoomFieldFilteredText(std::string_view text);

class ZoomPopoverModel {
 public:
  explicit ZoomPopoverModel(ZoomTarget& target);
  ~ZoomPopoverModel();
  ZoomPopoverModel(const ZoomPopoverModel&) = delete;
  ZoomPopoverModel& operator=(const ZoomPopoverModel&) = delete;

  // Moves the listener to `target` and shows it afresh.
  void setTarget(ZoomTarget& target);
  ZoomTarget& target() const { return *_target; }

  // ---- What the view shows
  const ZoomState& shownState() const { return _shownState; }
  bool fieldEnabled() const { return _shownState.zoom.has_value(); }
  // zoomToSliderValue of the shown zoom; 0 while not ready.
  double sliderValue() const;
  // The slider's accessible value: the percent the value stands for, with "%".
  std::string sliderValueText(double value) const;
  // Emitted after the field's text was set by the popover (not by typing).
  sigc::signal<void()>& signalFieldTextChanged() { return fieldTextChanged_; }
  // Emitted when the shown state changed and the popover must be rebuilt.
  sigc::signal<void()>& signalRebuild() { return rebuild_; }

  // ---- The field
  const std::string& fieldText() const { return fieldText_; }
  const std::string& shownFieldText() const { return shownFieldText_; }
  // The user typed: `text` is the field's new content.
  void setFieldText(std::string text) { fieldText_ = std::move(text); }
  // The current percent, or empty while not ready; remembered as shown.
  void _showZoomInField();
  // Enter, or the field lost the focus.
  void _applyFieldValue();
  void _handleFieldFocusChanged(bool hasFocus);
  // True when the key was consumed: Escape reverts pending typing; a second Escape goes through
  // (and closes the popover).
  bool _handleFieldKeyEvent(ZoomPopoverKey key);

  // ---- The slider
  // The slider value under a pointer at `x` inside the slider area.
  static double _sliderValueAt(double x);
  static double _stepPercent(bool fine, bool altHeld);
  // Zooms to the snapped zoom of `value`, only when its percent differs from the current one.
  void _zoomToSliderValue(double value, bool fine, bool altHeld);
  void handleSliderTap(double x, bool altHeld);
  void handleSliderDragStart(double x, bool altHeld);
  // `dx`: horizontal movement since the previous update; `y`: the pointer within the area.
  void handleSliderDragUpdate(double dx, double y, bool altHeld);
  double dragValue() const { return dragValue_; }
  // True when the key was consumed (while not ready without effect).
  bool _handleSliderKeyEvent(ZoomPopoverKey key, bool altHeld);

  // ---- The fit buttons
  // Applies the fit at `index` of the target's current list, if it is still that long.
  void pressFit(size_t index);

  // The target's listener.
  void _handleZoomChanged();

 private:
  void listen();

  ZoomTarget* _target;
  sigc::connection targetConnection_;
  ZoomState _shownState;
  std::string fieldText_;
  std::string shownFieldText_;
  double dragValue_ = 0;
  sigc::signal<void()> fieldTextChanged_;
  sigc::signal<void()> rebuild_;
  // Lets a zoom change finishing after the popover closed find it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
