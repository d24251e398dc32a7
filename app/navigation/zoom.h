#pragma once
// Zoom arithmetic shared by every zoomable view. Zoom values are scale factors (1.0 = 100 %);
// steps are in percent.

namespace vv {

// zoom x 100, rounded to the nearest integer.
int zoomPercent(double zoom);

// The nearest multiple of the step, within [minZoom, maxZoom].
double snapZoom(double stepPercent, double zoom, double minZoom, double maxZoom);

// One step up or down: a zoom on a step moves a whole step, one between steps moves to the next
// step in that direction. Within [minZoom, maxZoom].
double steppedZoom(double stepPercent, bool up, double zoom, double minZoom, double maxZoom);

// A logarithmic slider: 0 is minZoom, 1 is maxZoom. When minZoom is not below maxZoom everything
// maps to minZoom and back to 0.
double sliderValueToZoom(double value, double minZoom, double maxZoom);
double zoomToSliderValue(double zoom, double minZoom, double maxZoom);

// Clamps to [low, high]; `low` wins should the bounds cross.
double clampZoom(double zoom, double low, double high);

}  // namespace vv
