/*
 * Turns typed percentages, slider gestures and keys into `setZoom` calls on the target, and the
 * target's notifications back into what the popover shows. Input goes straight to the target; the
 * listener then refreshes `_shownState` and emits the rebuild signal. Typing is pending while
 * `fieldText_` differs from `shownFieldText_`, and that comparison decides whether a zoom change
 * may overwrite the field, whether Escape is consumed and whether there is anything to apply. A
 * drag needs `handleSliderDragStart` before its updates, because they add to the `dragValue_` it
 * sets.
 */
#include "app/widgets/zoom_popover/zoom_popover_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/navigation/zoom.h"

namespace vv {
namespace {

constexpr double kStepPercent = 5;
constexpr double kFineStepPercent = 1;

// Accepts the text only if all of it is one number that fits an int, so "12a", an empty text and
// an overflowing number give none.
std::optional<int> parseInteger(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Right and Up zoom in, Left and Down out; other keys have no direction.
std::optional<bool> zoomsUp(ZoomPopoverKey key) {
  switch (key) {
    case ZoomPopoverKey::right:
    case ZoomPopoverKey::up:
      return true;
    case ZoomPopoverKey::left:
    case ZoomPopoverKey::down:
      return false;
    default:
      return std::nullopt;
  }
}

}  // namespace

ZoomState ZoomState::of(const ZoomTarget& target) {
  ZoomState state;
  if (target.isReady()) state.zoom = target.zoom();
  state.minZoom = target.minZoom();
  state.maxZoom = target.maxZoom();
  for (const auto& fit : target.fits()) state.fits.emplace_back(fit.label, fit.zoom);
  return state;
}

// Drops other characters before counting the length, so "1a2345" gives "1234".
std::string zoomFieldFilteredText(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c >= '0' && c <= '9' && digits.size() < kZoomFieldMaxLength) digits.push_back(c);
  }
  return digits;
}

ZoomPopoverModel::ZoomPopoverModel(ZoomTarget& target) : _target(&target) {
  listen();
  _shownState = ZoomState::of(*_target);
  _showZoomInField();
}

ZoomPopoverModel::~ZoomPopoverModel() {
  targetConnection_.disconnect();
}

void ZoomPopoverModel::setTarget(ZoomTarget& target) {
  if (&target == _target) return;
  _target = &target;
  listen();
  _shownState = ZoomState::of(*_target);
  // Discards typing that was pending for the previous target.
  _showZoomInField();
  rebuild_.emit();
}

void ZoomPopoverModel::listen() {
  targetConnection_.disconnect();
  targetConnection_ = _target->addListener([this] { _handleZoomChanged(); });
}

double ZoomPopoverModel::sliderValue() const {
  if (!_shownState.zoom) return 0;
  return zoomToSliderValue(*_shownState.zoom, _shownState.minZoom, _shownState.maxZoom);
}

std::string ZoomPopoverModel::sliderValueText(double value) const {
  const double zoom = sliderValueToZoom(value, _shownState.minZoom, _shownState.maxZoom);
  return std::to_string(zoomPercent(zoom)) + "%";
}

void ZoomPopoverModel::_showZoomInField() {
  fieldText_ = _target->isReady() ? std::to_string(zoomPercent(_target->zoom())) : std::string();
  // Both texts are equal before the signal goes out, so its handlers find no pending edit.
  shownFieldText_ = fieldText_;
  fieldTextChanged_.emit();
}

void ZoomPopoverModel::_applyFieldValue() {
  // Losing the focus after Enter ends here, so the same text is not applied twice.
  if (fieldText_ == shownFieldText_) return;
  const std::optional<int> percent = parseInteger(fieldText_);
  if (!percent || !_target->isReady()) {
    _showZoomInField();
    return;
  }
  const double zoom = clampZoom(*percent / 100.0, _target->minZoom(), _target->maxZoom());
  // Counted as shown, so that the change the zoom causes refreshes the field.
  shownFieldText_ = fieldText_;
  std::weak_ptr<bool> alive = alive_;
  // Refreshes the field even when the clamped zoom leaves the state unchanged, where
  // `_handleZoomChanged` returns early. The weak pointer keeps the callback off a destroyed model.
  _target->setZoom(zoom).whenDone([this, alive](const Future<Unit>&) {
    if (alive.lock()) _showZoomInField();
  });
}

void ZoomPopoverModel::_handleFieldFocusChanged(bool hasFocus) {
  if (!hasFocus) _applyFieldValue();
}

bool ZoomPopoverModel::_handleFieldKeyEvent(ZoomPopoverKey key) {
  if (key != ZoomPopoverKey::escape || fieldText_ == shownFieldText_) return false;
  _showZoomInField();
  return true;
}

double ZoomPopoverModel::_sliderValueAt(double x) {
  // The track is 240 - 2 * 12 = 216 wide, so x = 12 gives 0, x = 120 gives 0.5, and x = 228 or
  // beyond gives 1.
  return std::clamp((x - kZoomSliderPadding) / kZoomSliderTrackWidth, 0.0, 1.0);
}

double ZoomPopoverModel::_stepPercent(bool fine, bool altHeld) {
  return fine || altHeld ? kFineStepPercent : kStepPercent;
}

void ZoomPopoverModel::_zoomToSliderValue(double value, bool fine, bool altHeld) {
  if (!_target->isReady()) return;
  const double minZoom = _target->minZoom();
  const double maxZoom = _target->maxZoom();
  const double zoom = sliderValueToZoom(value, minZoom, maxZoom);
  const double snapped = snapZoom(_stepPercent(fine, altHeld), zoom, minZoom, maxZoom);
  // Pointer moves that stay within one snapped percent do not set the zoom again.
  if (zoomPercent(snapped) == zoomPercent(_target->zoom())) return;
  _target->setZoom(snapped);
}

void ZoomPopoverModel::handleSliderTap(double x, bool altHeld) {
  if (!_target->isReady()) return;
  _zoomToSliderValue(_sliderValueAt(x), false, altHeld);
}

void ZoomPopoverModel::handleSliderDragStart(double x, bool altHeld) {
  if (!_target->isReady()) return;
  dragValue_ = _sliderValueAt(x);
  _zoomToSliderValue(dragValue_, false, altHeld);
}

void ZoomPopoverModel::handleSliderDragUpdate(double dx, double y, bool altHeld) {
  if (!_target->isReady()) return;
  const double centre = kZoomSliderAreaHeight / 2;
  // The centre is 24, so fine steps begin at y < -24 or y > 72. A dx of 54 moves the value by
  // 0.25, or by 0.0625 when fine.
  const bool fine = std::abs(y - centre) > kZoomSliderFineDragDistance || altHeld;
  const double movement = dx / kZoomSliderTrackWidth * (fine ? kZoomSliderFineDragFactor : 1.0);
  // Kept unsnapped, so that movements too small to reach the next step add up over several
  // updates.
  dragValue_ = std::clamp(dragValue_ + movement, 0.0, 1.0);
  _zoomToSliderValue(dragValue_, fine, altHeld);
}

bool ZoomPopoverModel::_handleSliderKeyEvent(ZoomPopoverKey key, bool altHeld) {
  const std::optional<bool> up = zoomsUp(key);
  if (!up) return false;
  if (!_target->isReady()) return true;
  _target->setZoom(steppedZoom(altHeld ? kFineStepPercent : kStepPercent, *up, _target->zoom(),
                               _target->minZoom(), _target->maxZoom()));
  return true;
}

void ZoomPopoverModel::pressFit(size_t index) {
  if (!_target->isReady()) return;
  // The local copy keeps the callback alive while it runs, even if applying it changes the
  // target's list.
  const std::vector<ZoomFit> fits = _target->fits();
  if (index >= fits.size() || !fits[index].apply) return;
  fits[index].apply();
}

void ZoomPopoverModel::_handleZoomChanged() {
  ZoomState state = ZoomState::of(*_target);
  if (state == _shownState) return;
  // Pending typing survives the zoom change, while the rest of the popover is still rebuilt.
  const bool editing = fieldText_ != shownFieldText_;
  _shownState = std::move(state);
  if (!editing) _showZoomInField();
  rebuild_.emit();
}

}  // namespace vv
